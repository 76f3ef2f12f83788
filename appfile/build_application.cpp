// Building an application file: the definition's blocks as Intel HEX text.
#include "appfile/application_codec.h"

#include "appfile/hex_records.h"
#include "appfile/image_blocks.h"
#include "appfile/image_map.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace formwick {

namespace {

// Writes the blocks of one definition, each assembled in the cleared work
// buffer, in ascending address order.
class ImageWriter {
public:
    // Holds references only: the HexOutput and the work buffer must outlive the writer.
    ImageWriter(HexOutput& out, std::vector<std::uint8_t>& work) : out_(out), work_(work) {}

    // `encode` receives the buffer start and returns how many bytes it used; only those bytes are
    // written, at `address`.
    template <class Encode> void block(std::uint32_t address, Encode encode) {
        // Clearing the whole buffer makes every byte the encoder leaves unset zero instead of a
        // remainder of the previous block.
        std::fill(work_.begin(), work_.end(), 0);
        std::size_t length = encode(work_.data());
        write(work_.data(), address, length);
    }
    // Writes bytes that need no assembling, such as the language marker and the font body,
    // straight from their own storage.
    void write(const std::uint8_t* bytes, std::uint32_t address, std::size_t length) {
        write_block(bytes, out_, address, length);
    }

private:
    HexOutput& out_;
    std::vector<std::uint8_t>& work_;
};

// Translated texts: the marker, then every non-empty entry among the first
// ones of each table, each in a full zero-padded slot.
template <std::size_t N, std::size_t M>
void write_texts(ImageWriter& w, const std::array<Text<N>, M>& texts, int count, std::uint32_t (*address)(int),
                 std::size_t slot, bool& marked) {
    // Only the first `count` entries are looked at; an empty entry gets no record at all.
    for (int i = 0; i < count; ++i) {
        if (texts[i][0] == '\0') continue;
        // `marked` is shared across the three tables, so the marker is written once, just before
        // the first non-empty text of any table, and not at all when every looked-at text is
        // empty.
        if (!marked) {
            w.write(reinterpret_cast<const std::uint8_t*>(image::kLanguageMarker.data()), image::kMarkerAddress,
                    image::kLanguageMarker.size());
            marked = true;
        }
        // The block is cleared first, so a text shorter than the slot, or a table entry narrower
        // than it (N below slot), is zero-padded to the full slot length.
        w.block(address(i), [&](std::uint8_t* buf) {
            std::memcpy(buf, texts[i].data(), std::min(slot, N));
            return slot;
        });
    }
}

// Blocks come out in the order of these calls; each loop writes every slot of its table, used or
// not.
void write_image(ImageWriter& w, const CParameters& p) {
    using namespace image;
    w.block(kHeaderAddress, encode_header);
    w.block(kStartupAddress, [&](std::uint8_t* b) { return encode_startup(p.startup, b); });
    w.block(kBarcodeAddress, [&](std::uint8_t* b) { return encode_barcode(p, b); });
    for (int n = 0; n < kLookupCount; ++n)
        w.block(lookup_address(n), [&](std::uint8_t* b) { return encode_lookup(p.lookups[n], b); });
    for (int n = 0; n < kFormCount; ++n)
        w.block(form_address(n), [&](std::uint8_t* b) { return encode_form(p.forms[n], b); });
    for (int n = 0; n < kMenuCount; ++n)
        w.block(menu_address(n), [&](std::uint8_t* b) { return encode_menu(p.menus[n], b); });
    for (int n = 0; n < kDataFileCount; ++n)
        w.block(data_address(n), [&](std::uint8_t* b) { return encode_data_file(p.dataFiles[n], b); });
    w.block(kLanguageAddress, [&](std::uint8_t* b) { return encode_language(p.language, b); });
    // Translated texts follow the language block only while the language is in use.
    if (p.language.used) {
        bool marked = false;
        write_texts(w, p.language.menuTexts, kWrittenMenuTexts, menu_text_address, kShortTextSlot, marked);
        write_texts(w, p.language.stringTexts, kWrittenStringTexts, string_text_address, kShortTextSlot, marked);
        write_texts(w, p.language.messageTexts, kWrittenMessageTexts, message_text_address, kMessageTextSlot,
                    marked);
    }
    w.block(kFontHeaderAddress, [&](std::uint8_t* b) { return encode_font_header(p.startup, b); });
    const CParamStartup& s = p.startup;
    // The font body is written only for a custom font longer than two bytes, and never past the
    // end of the array holding it.
    if (s.hasCustomFont() && s.customFontLength > 2)
        w.write(s.customFont.data(), kFontBodyAddress,
                std::min<std::size_t>(static_cast<std::size_t>(s.customFontLength), s.customFont.size()));
}

} // namespace

std::string build_application(const CParameters& parameters) {
    // 8192 bytes and a spare one, cleared before every block.
    std::vector<std::uint8_t> work(image::kWorkBufferSize + 1, 0);
    std::string text;
    // HexOutput appends its records to `text`; write_end adds the end record after every block.
    HexOutput out(text);
    ImageWriter writer(out, work);
    write_image(writer, parameters);
    write_end(out);
    return text;
}

} // namespace formwick
