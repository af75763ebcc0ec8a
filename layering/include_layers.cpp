/*
 * Reads a table of folders with the folders each may include, and reports quoted includes that the
 * table does not permit. CheckTree gathers the sources under a root and passes each text to
 * CheckFile, which maps the file and the included path to rows with RowOf and asks MayInclude
 * about the pair. Faults collect in a vector instead of stopping the check, so one run can report
 * many.
 */
#include "layering/include_layers.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace layering {
namespace {

// Returns a view into the caller's text, valid only as long as that text. Carriage return counts
// as blank, so lines with CRLF endings read like LF ones.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Runs of blanks give no empty words: "  platform  ui" yields platform and ui. The words are
// copied because rows outlive the parsed text.
std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// IsUnder matches a folder as a prefix followed by one slash, so a row with a slash at either end,
// or a doubled one, would not match an ordinary repository path.
bool ValidFolder(std::string_view folder) {
  if (folder.empty() || folder.front() == '/' || folder.back() == '/') return false;
  if (folder.find("//") != std::string_view::npos) return false;
  return std::all_of(folder.begin(), folder.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '/' || c == '.';
  });
}

// The size test must come first, as it keeps path[folder.size()] in range. For folder game,
// game/level.h has '/' at index 4 and matches, while gameplay/x.h has 'p' there and does not.
bool IsUnder(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
         path[folder.size()] == '/';
}

// The quoted path of an `#include "..."` line, or nullopt.
std::optional<std::string_view> QuotedInclude(std::string_view line) {
  // Trimming at each step allows blanks before the '#', after it and after the word, so `  #
  // include "a.h"` gives a.h. An angle-bracket include fails the quote test and goes unchecked.
  std::string_view s = Trim(line);
  if (s.empty() || s.front() != '#') return std::nullopt;
  s = Trim(s.substr(1));
  constexpr std::string_view kInclude = "include";
  if (s.substr(0, kInclude.size()) != kInclude) return std::nullopt;
  s = Trim(s.substr(kInclude.size()));
  if (s.empty() || s.front() != '"') return std::nullopt;
  const auto close = s.find('"', 1);
  if (close == std::string_view::npos) return std::nullopt;
  return s.substr(1, close - 1);
}

bool IsSource(const std::filesystem::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// If the lookup of the cache file fails, exists returns false and the folder is walked like an
// ordinary one.
bool Skipped(const std::filesystem::path& dir) {
  const std::string name = dir.filename().string();
  if (!name.empty() && name.front() == '.') return true;
  std::error_code ec;
  return std::filesystem::exists(dir / "CMakeCache.txt", ec);
}

// Walks depth first and leaves the paths in whatever order the file system gives; CheckTree sorts
// them afterwards.
void CollectSources(const std::filesystem::path& dir, std::vector<std::filesystem::path>& out) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_directory(ec)) {
      if (!Skipped(entry.path())) CollectSources(entry.path(), out);
    } else if (entry.is_regular_file(ec) && IsSource(entry.path())) {
      out.push_back(entry.path());
    }
  }
}

}  // namespace

std::string FormatFault(const IncludeFault& fault) {
  return fault.file + ":" + std::to_string(fault.line) + ": " + fault.message;
}

std::optional<IncludeLayers> IncludeLayers::Parse(std::string_view text, std::string& error) {
  IncludeLayers layers;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    // On a last line without a newline find gives npos, which min turns into the text's end; start
    // then becomes size + 1 and the loop stops. A text that ends in a newline yields one more
    // empty line, skipped below.
    const auto end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (const auto hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    line = Trim(line);
    if (line.empty()) continue;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) {
      error = where + "expected \"folder: folders it may include\"";
      return std::nullopt;
    }
    Row row;
    row.folder = std::string(Trim(line.substr(0, colon)));
    if (!ValidFolder(row.folder)) {
      error = where + "\"" + row.folder + "\" is not a folder path";
      return std::nullopt;
    }
    if (layers.FindRow(row.folder)) {
      error = where + "a second row for " + row.folder;
      return std::nullopt;
    }
    for (std::string& allowed : Words(line.substr(colon + 1))) {
      // A row may name itself without effect, since MayInclude already permits it. This test must
      // precede the lookup, because the row is not in _rows until it is complete.
      if (allowed == row.folder) continue;
      // Only finished rows can be found, which is what enforces the order and rules out cycles:
      // with `ui: game` above `game:`, game is not found and the table is refused.
      if (!layers.FindRow(allowed)) {
        error = where + row.folder + " names " + allowed + ", which is not a row above it";
        return std::nullopt;
      }
      row.allowed.push_back(std::move(allowed));
    }
    layers._rows.push_back(std::move(row));
  }
  return layers;
}

const IncludeLayers::Row* IncludeLayers::FindRow(std::string_view folder) const {
  for (const Row& row : _rows) {
    if (row.folder == folder) return &row;
  }
  return nullptr;
}

std::string IncludeLayers::RowOf(std::string_view path) const {
  const Row* best = nullptr;
  for (const Row& row : _rows) {
    // The longest match wins wherever it stands in the table: for game/model/recipe.h, game (4
    // characters) and game/model (10) both match and the second is kept. Ties cannot occur, since
    // row folders are unique.
    if (IsUnder(path, row.folder) && (!best || row.folder.size() > best->folder.size())) {
      best = &row;
    }
  }
  return best ? best->folder : std::string();
}

bool IncludeLayers::MayInclude(std::string_view fromRow, std::string_view toRow) const {
  // Equal names pass without a lookup, even two empty ones, so CheckFile rules out empty rows
  // before it asks.
  if (fromRow == toRow) return true;
  const Row* row = FindRow(fromRow);
  return row && std::find(row->allowed.begin(), row->allowed.end(), toRow) != row->allowed.end();
}

void IncludeLayers::CheckFile(std::string_view path, std::string_view text,
                              std::vector<IncludeFault>& faults) const {
  const std::string from = RowOf(path);
  if (from.empty()) {
    faults.push_back({std::string(path), 0, "no row of the layering table holds this file"});
    return;
  }
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    const auto include = QuotedInclude(line);
    if (!include) continue;
    // The include is resolved from the repository root, not from the including file's folder, so a
    // bare "screen.h" belongs to no row.
    const std::string to = RowOf(*include);
    if (to.empty()) {
      faults.push_back({std::string(path), lineNumber,
                        "#include \"" + std::string(*include) +
                            "\" is not a path from the repository root in a row of the "
                            "layering table"});
    } else if (!MayInclude(from, to)) {
      // The pointer cannot be null, because from was returned by RowOf and so names a row. Each
      // entry brings its own leading space, which is why the message has none after "include:".
      const Row* row = FindRow(from);
      std::string allowed;
      for (const std::string& a : row->allowed) allowed += " " + a;
      faults.push_back(
          {std::string(path), lineNumber,
           "#include \"" + std::string(*include) + "\": " + from + " may not include " + to +
               " (it may include:" + (allowed.empty() ? std::string(" nothing") : allowed) + ")"});
    }
  }
}

std::vector<IncludeFault> IncludeLayers::CheckTree(const std::filesystem::path& root) const {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
    // Only folders are followed at this level; a source lying directly in root is passed over.
    if (entry.is_directory(ec) && !Skipped(entry.path())) CollectSources(entry.path(), files);
  }
  std::sort(files.begin(), files.end());
  std::vector<IncludeFault> faults;
  if (ec) {
    faults.push_back({root.string(), 0, "cannot list the folder: " + ec.message()});
    return faults;
  }
  for (const auto& file : files) {
    // The generic form uses forward slashes on every platform, matching how the table writes its
    // folders.
    const std::string relative = file.lexically_relative(root).generic_string();
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that did not open has its failure on in and is reported. An empty file sets the fail
    // bit on text instead, so it still goes on to CheckFile.
    if (!in) {
      faults.push_back({relative, 0, "cannot read the file"});
      continue;
    }
    CheckFile(relative, text.str(), faults);
  }
  return faults;
}

}  // namespace layering
