#pragma once
// Adds what Cairo's PDF surface does not write well to a finished book: link
// areas with their destinations, and the document's language and reading
// direction. The additions are an incremental update appended to the file
// (changed page and catalogue objects, the new link annotations, a
// cross-reference section for exactly those objects and a trailer pointing
// back at Cairo's own), so Cairo's bytes stay as they are.
//
// It reads Cairo's output only: a classic cross-reference table, a trailer
// with /Size, /Root and /Info, a flat page tree. Anything else is an error,
// never a guess.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

struct PdfLink {
  int page;                // 1-based page the area is on
  double x0, y0, x1, y1;   // the area in PDF coordinates (y up)
  int destPage;            // 1-based page it goes to
  double destTop;          // height on that page shown at the top (y up)
};

namespace pdfupdate {

inline long long number(const std::string& s, size_t at) { return std::strtoll(s.c_str() + at, nullptr, 10); }

// The value of `/Key N 0 R` in a dictionary text.
inline long long ref(const std::string& dict, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(dict, m, std::regex("/" + key + R"(\s+(\d+)\s+0\s+R)")))
    throw std::runtime_error("no /" + key + " reference");
  return std::stoll(m[1]);
}

struct File {
  std::string bytes;
  std::vector<long long> offsets;  // per object number, from the last cross-reference table
  long long startxref = 0;
  std::string trailer;

  std::string object(long long n) const {
    if (n <= 0 || n >= static_cast<long long>(offsets.size()) || offsets[n] <= 0)
      throw std::runtime_error("object " + std::to_string(n) + " is not in the table");
    const size_t at = static_cast<size_t>(offsets[n]);
    const std::string head = std::to_string(n) + " 0 obj";
    if (bytes.compare(at, head.size(), head) != 0)
      throw std::runtime_error("the table's entry for object " + std::to_string(n) + " is wrong");
    const size_t open = at + head.size(), end = bytes.find("endobj", open);
    if (end == std::string::npos) throw std::runtime_error("object " + std::to_string(n) + " has no end");
    return bytes.substr(open, end - open);
  }
};

inline File read(const std::string& path) {
  File f;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  f.bytes.assign(std::istreambuf_iterator<char>(in), {});
  const size_t sx = f.bytes.rfind("startxref");
  if (sx == std::string::npos) throw std::runtime_error("no startxref");
  f.startxref = number(f.bytes, sx + 9);
  size_t p = static_cast<size_t>(f.startxref);
  if (f.bytes.compare(p, 4, "xref") != 0) throw std::runtime_error("startxref does not point at a table");
  p += 4;
  const size_t tr = f.bytes.find("trailer", p);
  if (tr == std::string::npos) throw std::runtime_error("no trailer");
  // Subsections "first count" followed by 20-byte entries.
  std::istringstream table(f.bytes.substr(p, tr - p));
  long long first, count;
  while (table >> first >> count) {
    if (static_cast<long long>(f.offsets.size()) < first + count) f.offsets.resize(first + count, 0);
    for (long long i = 0; i < count; ++i) {
      long long off, gen;
      std::string kind;
      table >> off >> gen >> kind;
      f.offsets[first + i] = kind == "n" ? off : 0;
    }
  }
  f.trailer = f.bytes.substr(tr, sx - tr);
  return f;
}

// The page objects in order, from a page tree of nested /Kids.
inline void pages(const File& f, long long node, std::vector<long long>& out) {
  const std::string o = f.object(node);
  if (o.find("/Type /Pages") == std::string::npos) {
    out.push_back(node);
    return;
  }
  std::smatch m;
  if (!std::regex_search(o, m, std::regex(R"(/Kids\s*\[([^\]]*)\])"))) throw std::runtime_error("a page tree without /Kids");
  const std::string kids = m[1];
  std::regex r(R"((\d+)\s+0\s+R)");
  for (auto i = std::sregex_iterator(kids.begin(), kids.end(), r); i != std::sregex_iterator(); ++i)
    pages(f, std::stoll((*i)[1]), out);
}

// A dictionary object's text with `extra` added before its closing ">>".
inline std::string extended(const std::string& object, const std::string& extra) {
  const size_t close = object.rfind(">>");
  if (close == std::string::npos) throw std::runtime_error("not a dictionary");
  return object.substr(0, close) + extra + object.substr(close);
}

inline std::string fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

}  // namespace pdfupdate

// Appends the links and the catalogue's /Lang (with right-to-left page
// order for a Persian book) to the PDF at `path`.
inline void appendPdfUpdate(const std::string& path, const std::vector<PdfLink>& links, const std::string& lang) {
  using namespace pdfupdate;
  File f = read(path);
  const long long size = number(f.trailer, f.trailer.find("/Size") + 5);
  const long long root = ref(f.trailer, "Root"), info = ref(f.trailer, "Info");
  std::vector<long long> pageObjs;
  pages(f, ref(f.object(root), "Pages"), pageObjs);

  std::map<long long, std::string> objects;  // object number → text between "N 0 obj" and "endobj"
  long long next = size;
  std::map<int, std::vector<long long>> annots;
  for (const auto& l : links) {
    if (l.page < 1 || l.page > static_cast<int>(pageObjs.size()) || l.destPage < 1 ||
        l.destPage > static_cast<int>(pageObjs.size()))
      throw std::runtime_error("a link outside the book");
    const long long n = next++;
    objects[n] = "\n<< /Type /Annot /Subtype /Link /Rect [ " + fixed(l.x0) + " " + fixed(l.y0) + " " + fixed(l.x1) + " " +
                 fixed(l.y1) + " ] /Border [ 0 0 0 ] /Dest [ " + std::to_string(pageObjs[l.destPage - 1]) +
                 " 0 R /XYZ null " + fixed(l.destTop) + " null ] >>\n";
    annots[l.page].push_back(n);
  }
  for (const auto& [page, list] : annots) {
    const long long obj = pageObjs[page - 1];
    std::string text = f.object(obj);
    if (text.find("/Annots") != std::string::npos) throw std::runtime_error("a page already has annotations");
    std::string arr = "   /Annots [";
    for (long long a : list) arr += " " + std::to_string(a) + " 0 R";
    objects[obj] = extended(text, arr + " ]\n");
  }
  std::string cat = f.object(root);
  if (cat.find("/Lang") == std::string::npos)
    objects[root] = extended(cat, "   /Lang (" + lang + ")\n   /ViewerPreferences << /Direction /R2L >>\n");

  std::string out = "\n";
  std::map<long long, long long> at;
  for (const auto& [n, text] : objects) {
    at[n] = static_cast<long long>(f.bytes.size() + out.size());
    out += std::to_string(n) + " 0 obj" + text + "endobj\n";
  }
  const long long xref = static_cast<long long>(f.bytes.size() + out.size());
  out += "xref\n";
  for (auto i = at.begin(); i != at.end();) {
    auto j = i;
    long long count = 0;
    while (j != at.end() && j->first == i->first + count) {
      ++j;
      ++count;
    }
    out += std::to_string(i->first) + " " + std::to_string(count) + "\n";
    for (auto k = i; k != j; ++k) {
      char entry[24];
      std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", k->second);
      out += entry;
    }
    i = j;
  }
  out += "trailer\n<< /Size " + std::to_string(next) + "\n   /Root " + std::to_string(root) + " 0 R\n   /Info " +
         std::to_string(info) + " 0 R\n   /Prev " + std::to_string(f.startxref) + "\n>>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  std::ofstream o(path, std::ios::binary | std::ios::app);
  o << out;
  if (!o.flush()) throw std::runtime_error("cannot write " + path);
}
