/*
 * Exports a carried PDF and words the outcome as JSON for the page. A request becomes a carried
 * file name, then a lookup under the embedded name, an atomic write into a chosen folder, and a
 * reply. Failures travel as text in the SavedBook until savedBookReply turns them into an error
 * reply.
 */
#include "core/books.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/fileio.h"
#include "core/store.h"
#include "core/u8path.h"

namespace vl {

std::string vocabularyBookFor(const std::string& lang) {
  if (lang == "en") return "kana-tovari-book-en.pdf";
  if (lang == "fr") return "kana-tovari-book-fr.pdf";
  return "kana-tovari-book-ja.pdf";
}

// The names tested here must match those vocabularyBookFor returns: one changed there alone falls
// through to the last line and is saved under its carried name.
std::string savedBookName(const std::string& fileName) {
  if (fileName == kKanaBook) return "velmora-kana-workbook.pdf";
  if (fileName == "kana-tovari-book-ja.pdf") return "velmora-japanese-vocabulary.pdf";
  if (fileName == "kana-tovari-book-en.pdf") return "velmora-english-vocabulary.pdf";
  if (fileName == "kana-tovari-book-fr.pdf") return "velmora-french-vocabulary.pdf";
  return fileName;
}

std::string embeddedBookName(const std::string& fileName) { return "books/" + fileName; }

std::string chooseFolder(const std::vector<std::string>& candidates) {
  std::error_code ec;
  // With an error_code, is_directory answers false for a folder it cannot examine instead of
  // throwing, so the next candidate gets its turn.
  for (const auto& c : candidates)
    if (!c.empty() && std::filesystem::is_directory(pathFromUtf8(c), ec)) return c;
  return {};
}

SavedBook savePDFToDownloads(std::string_view data, const std::string& fileName,
                             const std::vector<std::string>& folders) {
  // A failed lookup ends here too, since saveBook turns it into an empty view.
  if (data.empty()) return {{}, "PDF not embedded", {}};
  if (folders.empty() || folders.back().empty()) return {{}, "cannot determine the home folder", {}};
  std::string dir = chooseFolder(folders);
  if (dir.empty()) return {{}, "the home folder " + folders.back() + " does not exist", {}};
  std::string path = utf8FromPath(pathFromUtf8(dir) / pathFromUtf8(fileName));
  std::string error, link;
  if (!replaceFileAtomic(path, data, 0644, &error, &link)) return {{}, error, {}};
  return {path, {}, link};
}

std::string savedBookReply(const SavedBook& saved) {
  if (!saved.error.empty()) return statusError(saved.error);
  nlohmann::ordered_json o;
  o["path"] = saved.path;
  if (!saved.replacedLink.empty()) o["replaced_link"] = saved.replacedLink;
  o["status"] = "ok";
  try {
    // Bytes that are not UTF-8 become U+FFFD; the default handler would throw on them.
    return o.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const nlohmann::json::exception&) {
    return "null";
  }
}

namespace {
// For "fr", kana-tovari-book-fr.pdf is looked up as books/kana-tovari-book-fr.pdf and written as
// velmora-french-vocabulary.pdf.
std::string saveBook(const std::string& fileName, const BookLookup& books, const FolderList& folders) {
  auto data = books(embeddedBookName(fileName));
  return savedBookReply(savePDFToDownloads(data.value_or(std::string_view()), savedBookName(fileName), folders()));
}
}  // namespace

std::string downloadPDF(const BookLookup& books, const FolderList& folders) {
  return saveBook(kKanaBook, books, folders);
}

std::string downloadPDFFor(const std::string& lang, const BookLookup& books, const FolderList& folders) {
  return saveBook(vocabularyBookFor(lang), books, folders);
}

}  // namespace vl
