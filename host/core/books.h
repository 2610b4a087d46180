#pragma once
// The books carried in the executable and their export into the learner's
// download folder.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

inline constexpr const char* kKanaBook = "kana-tovari-book.pdf";

// The vocabulary book's file name for a learning language: English and
// French have their own, every other code gets the Japanese book.
std::string vocabularyBookFor(const std::string& lang);

// The name a carried book is saved under in the download folder, saying what
// the book is ("velmora-kana-workbook.pdf", "velmora-french-vocabulary.pdf",
// ...); the carried names stay as they are. Unknown names are kept.
std::string savedBookName(const std::string& fileName);

// The embedded name of a book file ("books/" + file name).
std::string embeddedBookName(const std::string& fileName);

// The first of `candidates` that exists and is a folder; empty when none is.
std::string chooseFolder(const std::vector<std::string>& candidates);

struct SavedBook {
  std::string path;          // the written file on success
  std::string error;         // the failure's message; empty on success
  std::string replacedLink;  // the text of a link that stood at the path and was replaced
};

// Writes `data` as `fileName` into the first existing folder of `folders`
// (most preferred first, the home folder last), replacing a file of that name.
// The write is atomic: a temporary file beside the target is flushed and
// renamed, so a failed save leaves neither a half-written book nor the
// temporary file behind. Nothing at the name is followed: the download
// folder may be shared, and a link someone put there in the book's name is
// replaced by the book (or, where the system forbids it, the save fails),
// never written through.
SavedBook savePDFToDownloads(std::string_view data, const std::string& fileName,
                             const std::vector<std::string>& folders);

// The reply text of the page functions: {"path":…,"status":"ok"} (with
// "replaced_link" between them when a link at the name was replaced) or {"error":…}.
std::string savedBookReply(const SavedBook& saved);

using BookLookup = std::function<std::optional<std::string_view>(const std::string& embeddedName)>;
using FolderList = std::function<std::vector<std::string>()>;

// vlDownloadPDF: saves the kana workbook (as savedBookName names it).
std::string downloadPDF(const BookLookup& books, const FolderList& folders);
// vlDownloadPDFFor: saves the vocabulary book of `lang` (as savedBookName names it).
std::string downloadPDFFor(const std::string& lang, const BookLookup& books, const FolderList& folders);

}  // namespace vl
