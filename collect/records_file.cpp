/*
 * Writes the records table to `target` through an AtomicFile. Each batch from write_records_table
 * is written as it comes, a failed write returns false to stop the table, and the commit is tried
 * only when every write succeeded.
 */
#include "collect/records_file.h"

#include "base/atomic_file.h"

namespace formwick {

RecordsTableResult write_records_file(const RecordDecoder& decoder, const std::vector<RecordsSource>& files,
                                      const TableOptions& options, const std::filesystem::path& target,
                                      MessageSink& misfits, std::string& failure) {
    AtomicFile out;
    FileResult done = out.open(target.string());
    RecordsTableResult written;
    if (done) {
        written = write_records_table(
            decoder, files, options,
            [&](std::string& batch) {
                done = out.write(batch);
                return static_cast<bool>(done);
            },
            misfits);
        if (done) done = out.commit();
    }
    // `failure` takes the reason of whichever step failed: the open, a write or the commit.
    failure = done ? std::string() : done.why;
    return written;
}

} // namespace formwick
