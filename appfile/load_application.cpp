// Loading an application file: verified whole, then decoded block by block.
#include "appfile/application_codec.h"

#include "appfile/hex_file.h"
#include "appfile/hex_records.h"
#include "appfile/image_blocks.h"
#include "appfile/image_map.h"
#include "appfile/text_file.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace formwick {

namespace {

// Little-endian; b[3] is widened before its shift because a byte of 0x80 or more shifted by 24
// would overflow int.
std::uint32_t le32(const std::uint8_t* b) {
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// The length of the custom font body the header announces, 0 when there is
// no header with the marker.
std::uint32_t announced_font_length(const HexFile& hex) {
    std::uint8_t header[image::kFontHeaderSlot] = {};
    // A short header slot or one without the marker means no font; the length is read from bytes
    // 10 to 13 of the slot.
    std::size_t n = hex.collect(image::kFontHeaderAddress, image::kFontHeaderAddress + image::kFontHeaderSlot, header);
    if (n < image::kFontHeaderSlot || std::memcmp(header, image::kFontMarker.data(), image::kFontMarker.size()) != 0)
        return 0;
    return le32(header + 10);
}

// The first data record that does not lie inside one slot, or null.
const HexFile::Record* record_outside_image(const HexFile& hex, std::uint32_t font_body_length) {
    std::vector<image::Slot> slots = image::image_slots(font_body_length);
    for (const HexFile::Record& r : hex.records()) {
        // upper_bound finds the first slot starting after the address, so this relies on `slots`
        // being sorted by start.
        auto slot = std::upper_bound(slots.begin(), slots.end(), r.address,
                                     [](std::uint32_t a, const image::Slot& s) { return a < s.start; });
        // The record must start inside the slot before that one and end by its end; the 64-bit sum
        // cannot wrap. E.g. in a slot [0x100, 0x200) a 16-byte record at 0x1F8 ends at 0x208 and
        // is outside.
        if (slot == slots.begin() || std::uint64_t{r.address} + r.count > (--slot)->end) return &r;
    }
    return nullptr;
}

std::string printable(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return s;
}

} // namespace

AppFileFailure load_application(std::string_view bytes, CParameters& parameters, MessageSink& messages) {
    // Reports the message, if there is one, and hands the failure code back for returning.
    const auto fail = [&](AppFileFailure why, const char* message = nullptr) {
        if (message) messages.error(message);
        return why;
    };
    // 8192 bytes and a spare one, cleared before every block.
    std::vector<std::uint8_t> work(image::kWorkBufferSize + 1, 0);
    std::vector<std::string> lines = text_lines(bytes);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty() || lines.back() != kHexEndRecord) return fail(AppFileFailure::NoEndRecord);

    HexFile hex;
    std::string error;
    if (!hex.parse(lines, error)) return fail(AppFileFailure::Damaged, error.c_str());

    using namespace image;
    std::uint8_t header[kHeaderSlot] = {};
    // The header must hold exactly kHeaderLength bytes of its slot.
    if (hex.collect(kHeaderAddress, kHeaderAddress + kHeaderSlot, header) != kHeaderLength)
        return fail(AppFileFailure::HeaderLength);
    // The header text ends at its first zero byte or at kHeaderLength.
    std::string_view text(reinterpret_cast<const char*>(header), strnlen(reinterpret_cast<const char*>(header), kHeaderLength));
    if (!text.starts_with(kHeaderKind))
        return fail(AppFileFailure::NotApplication,
                    "Not a Formwick application generator build file for the R58 / KTM3300");
    if (text.substr(kHeaderKind.size(), kFormatVersion.size()) != kFormatVersion) {
        // The version shown starts one character before the version field and has control bytes
        // replaced.
        std::string message = "This Formwick application does not support interpreter file version : " +
                              printable(text.substr(kHeaderKind.size() - 1));
        return fail(AppFileFailure::OtherVersion, message.c_str());
    }

    std::uint32_t font_length = announced_font_length(hex);
    // A length of 1 or 2 gives no body slot, so the checks below see a font of 0 bytes.
    std::uint32_t font_body_slot = font_length > 2 ? font_length : 0;
    // Stray data is refused before any block is decoded.
    if (const HexFile::Record* r = record_outside_image(hex, font_body_slot)) {
        std::string message = "Damaged application file: line " + std::to_string(r->line) +
                              " holds data outside the application image";
        return fail(AppFileFailure::Damaged, message.c_str());
    }
    // Every byte of the announced body must be present; a gap counts as damage.
    std::size_t font_present = font_body_slot ? hex.bytes_in(kFontBodyAddress, kFontBodyAddress + font_body_slot) : 0;
    if (font_present != font_body_slot) {
        std::string message = "Damaged application file: the custom font holds " + std::to_string(font_present) +
                              " of its " + std::to_string(font_body_slot) + " bytes";
        return fail(AppFileFailure::Damaged, message.c_str());
    }

    // Collects a whole slot into the cleared work buffer; false when the
    // range holds no bytes at all.
    auto collect = [&](std::uint32_t start, std::uint32_t end) {
        std::fill(work.begin(), work.end(), 0);
        // The range is capped at kWorkBufferSize, so the spare last byte is never written and
        // stays 0.
        std::span<std::uint8_t> out(work.data(), std::min<std::size_t>(end - start, kWorkBufferSize));
        return hex.collect(start, end, out) > 0;
    };
    // Decodes one block into a record holding the defaults of its place.
    const CParameters defaults;
    // Decoding goes into a copy of the defaults and only then replaces `target`, so fields the
    // decoder leaves alone get defaults rather than old values; a slot with no bytes leaves
    // `target` unchanged.
    auto step = [&](std::uint32_t start, std::uint32_t end, auto& target, const auto& fresh, auto decode) {
        if (!collect(start, end)) return false;
        auto record = fresh;
        decode(work.data(), record);
        target = std::move(record);
        return true;
    };
    auto missing = [&] { return fail(AppFileFailure::BlockMissing); };

    // Blocks go in this order; the first missing one returns BlockMissing with the earlier records
    // of `parameters` already replaced.
    if (!step(kStartupAddress, kStartupEnd, parameters.startup, defaults.startup, decode_startup)) return missing();
    {
        // The barcode block fills five records at once.
        if (!collect(kBarcodeAddress, kBarcodeAddress + kBarcodeSlot)) return missing();
        // A whole fresh CParameters takes the decode, and only its five barcode records are copied
        // over.
        CParameters fresh;
        decode_barcode(work.data(), fresh);
        parameters.barcode = fresh.barcode;
        parameters.eanUpcCode39 = fresh.eanUpcCode39;
        parameters.twoOf5MsiTelepenUk = fresh.twoOf5MsiTelepenUk;
        parameters.codabar128Iata = fresh.codabar128Iata;
        parameters.code11KorGs1Pdf = fresh.code11KorGs1Pdf;
    }
    for (int n = 0; n < kLookupCount; ++n)
        if (!step(lookup_address(n), lookup_address(n) + kLookupSlot, parameters.lookups[n], defaults.lookups[n],
                  decode_lookup))
            return missing();
    for (int n = 0; n < kFormCount; ++n)
        if (!step(form_address(n), form_address(n) + kFormSlot, parameters.forms[n], defaults.forms[n], decode_form))
            return missing();
    for (int n = 0; n < kMenuCount; ++n)
        if (!step(menu_address(n), menu_address(n) + kMenuSlot, parameters.menus[n], defaults.menus[n], decode_menu))
            return missing();
    for (int n = 0; n < kDataFileCount; ++n)
        if (!step(data_address(n), data_address(n) + kDataSlot, parameters.dataFiles[n], defaults.dataFiles[n],
                  decode_data_file))
            return missing();
    if (!step(kLanguageAddress, kLanguageAddress + kLanguageSlot, parameters.language, defaults.language,
              decode_language))
        return missing();

    // Translated texts, only behind the marker; each slot that holds bytes
    // is stored into its entry.
    if (collect(kMarkerAddress, kMarkerAddress + kMarkerSlot)) {
        CParamLanguage& lang = parameters.language;
        auto texts = [&](auto& table, int count, std::uint32_t (*address)(int), std::uint32_t slot) {
            for (int i = 0; i < count; ++i) {
                if (!collect(address(i), address(i) + slot)) continue;
                const char* p = reinterpret_cast<const char*>(work.data());
                // The text runs to its first zero byte or to the slot size.
                set_text_bytes(table[i], std::string_view(p, strnlen(p, slot)));
                // Any slot read marks the translations used.
                lang.used = 1;
            }
        };
        texts(lang.menuTexts, kWrittenMenuTexts, menu_text_address, kShortTextSlot);
        texts(lang.stringTexts, kWrittenStringTexts, string_text_address, kShortTextSlot);
        texts(lang.messageTexts, kWrittenMessageTexts, message_text_address, kMessageTextSlot);
    }

    // The custom font: its body, whose first bytes give the glyph sizes.
    parameters.startup.clearCustomFont();
    if (font_length > 0) {
        std::vector<std::uint8_t> body(font_body_slot);
        // The body was checked complete above, so this fills all of `body`.
        hex.collect(kFontBodyAddress, kFontBodyAddress + font_body_slot, body);
        parameters.startup.setCustomFont(std::move(body));
    }
    return AppFileFailure::None;
}

} // namespace formwick
