/*
 * Stores lookup files in a collection store, each spec naming its lookup either by an "N=" prefix
 * or by its file name. check_lookup_specs checks every spec first and stops at the first bad one.
 * collect_lookup_files then opens the lookup store, reads each file whole, parses it into a table,
 * hashes the raw bytes and passes all of it to add_lookup, which says whether a new version was
 * stored. Both functions go through parse_spec, so they always agree on which lookup a spec names.
 */
#include "cli/collected_lookups.h"

#include "base/whole_file.h"
#include "cli/definition_files.h"
#include "collect/collector.h"
#include "collect/lookup_file.h"
#include "collect/sha256.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace formwick::cli {

namespace {

struct LookupSpec {
    // -1 means the spec resolved to no lookup.
    int lookup = -1; // 0..2
    std::string path;
};

// "N=FILE" or "FILE"; lookup -1 with the reason in `why` when it names none.
LookupSpec parse_spec(const CParameters& definition, const std::string& spec, std::string& why) {
    LookupSpec s;
    // size > 2 requires a path after "N=", so "2=stock.csv" gives lookup 1 and path "stock.csv". A
    // bare "2=" falls through to matching by name.
    if (spec.size() > 2 && spec[0] >= '1' && spec[0] <= '3' && spec[1] == '=') {
        s.lookup = spec[0] - '1';
        s.path = spec.substr(2);
        // An explicit N whose lookup is not used is refused; the path is still kept.
        if (!definition.lookups[static_cast<std::size_t>(s.lookup)].used) {
            why = "lookup " + spec.substr(0, 1) + " is not in use in the definition";
            s.lookup = -1;
        }
        return s;
    }
    s.path = spec;
    // Matched on the file name alone, so the folder part of the path plays no part.
    s.lookup = lookup_file_index(definition, std::filesystem::path(spec).filename().string());
    if (s.lookup < 0) why = "is no lookup file of the definition by its name; give it as N=FILE for lookup N";
    return s;
}


} // namespace

bool check_lookup_specs(const CParameters& definition, const std::vector<std::string>& specs, const char* command) {
    for (const std::string& spec : specs) {
        std::string why;
        const LookupSpec s = parse_spec(definition, spec, why);
        std::error_code ec;
        // The folder and existence checks run only once a lookup is resolved; otherwise why
        // already holds parse_spec's reason.
        if (s.lookup >= 0 && std::filesystem::is_directory(s.path, ec)) why = "is a folder, not a lookup file";
        else if (s.lookup >= 0 && !std::filesystem::exists(s.path, ec)) why = "no such file";
        if (!why.empty()) {
            std::fprintf(stderr, "%s: --lookup %s: %s\n", command, spec.c_str(), why.c_str());
            return false;
        }
    }
    return true;
}

bool collect_lookup_files(const CParameters& definition, const std::vector<std::string>& specs,
                          const StoreAddress& store, const char* command) {
    // No specs returns true without opening the store, so the store is neither created nor
    // touched.
    if (specs.empty()) return true;
    std::string error;
    auto lookups = open_lookup_store(store, error);
    if (!lookups) {
        std::fprintf(stderr, "%s: %s\n", command, error.c_str());
        return false;
    }
    bool ok = true;
    for (const std::string& spec : specs) {
        std::string why, bytes;
        const LookupSpec s = parse_spec(definition, spec, why);
        // A spec that fails to resolve or read is reported and skipped, and the loop goes on,
        // though the result turns false.
        if (s.lookup < 0 || !read_whole_file(s.path, bytes, why)) {
            std::fprintf(stderr, "%s: --lookup %s: %s\n", command, spec.c_str(), why.c_str());
            ok = false;
            continue;
        }
        const std::string name = std::filesystem::path(s.path).filename().string();
        StderrSink misfits;
        const LookupTable table = read_lookup_file(definition, s.lookup, bytes, s.path, misfits);
        // The hash is taken over the file's raw bytes. It goes to add_lookup with the file name
        // and a UTC time, and add_lookup reports in added whether a new version was stored and in
        // version which one.
        Sha256 hash;
        hash.update(bytes);
        const StoredLookup stored{lookup_table_name(definition, s.lookup), table.columns, table.keyColumn};
        long long version = 0;
        bool added = false;
        if (!lookups->add_lookup(stored, table.rows, name, hash.hex(), utc_timestamp(), version, added)) {
            std::fprintf(stderr, "%s: %s: %s\n", command, s.path.c_str(), lookups->error().c_str());
            ok = false;
            continue;
        }
        if (added)
            std::printf("%s: lookup %d stored as version %lld (%zu records%s)\n", s.path.c_str(), s.lookup + 1, version,
                        table.rows.size(), table.misfits ? ", some lines left out" : "");
        else
            std::printf("%s: lookup %d unchanged since version %lld\n", s.path.c_str(), s.lookup + 1, version);
        // Lines left out of the table make the result false even when the table was stored.
        ok = ok && table.misfits == 0;
    }
    return ok;
}

} // namespace formwick::cli
