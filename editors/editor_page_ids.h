// The dialog ids of the editor sheet's pages: each page is made with its
// own, and callers and tests name pages by them.
#pragma once

namespace formwick {

enum EditorPageId {
    kPageStartup = 144,
    kPageBarcode = 147,
    kPageOptEanUpcCode39 = 149,
    kPageOpt2Of5MsiTelepenUk = 153,
    kPageOptCodabar128Iata = 154,
    kPageOptCode11KorGs1Pdf = 155,
    kPageLookup = 160,
    kPageForm = 162,
    kPageMenu = 156,
    kPageData = 166,
    kPageLanguage = 168,
};

} // namespace formwick
