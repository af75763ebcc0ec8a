// The allowed includes between the repository's folders (the table in layers.txt) and the check
// of every source's `#include "..."` lines against it.
//
// A row names a folder, as a path from the repository root, and the folders its files may
// include besides their own. A file belongs to the row of the longest row folder that holds it;
// so does an included path. An include is allowed when both are in one row or the file's row
// names the include's row. A row may only name rows above it, so the table is an order.
// A quoted include that is in no row, and a source in no row, are faults too.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layering {

struct IncludeFault {
  std::string file;  // path from the repository root
  int line = 0;      // 1-based; 0 for a fault of the whole file
  std::string message;
};

// "file:line: message".
std::string FormatFault(const IncludeFault& fault);

class IncludeLayers {
 public:
  // Lines "folder: folder folder ..."; '#' starts a comment, blank lines are skipped. Nullopt
  // with `error` set ("line N: ...") on a malformed line, a repeated row, or a named folder that
  // is not a row above.
  static std::optional<IncludeLayers> Parse(std::string_view text, std::string& error);

  // The row folder that holds `path` (a repository path), or empty.
  std::string RowOf(std::string_view path) const;
  bool MayInclude(std::string_view fromRow, std::string_view toRow) const;

  // Checks the quoted includes of one file's text.
  void CheckFile(std::string_view path, std::string_view text,
                 std::vector<IncludeFault>& faults) const;
  // Every C++ source (.h .hpp .cpp .cc) under the top-level folders of `root`, in path order;
  // hidden folders and build trees (a folder holding CMakeCache.txt) are skipped.
  std::vector<IncludeFault> CheckTree(const std::filesystem::path& root) const;

 private:
  struct Row {
    std::string folder;
    std::vector<std::string> allowed;
  };
  const Row* FindRow(std::string_view folder) const;

  std::vector<Row> _rows;  // table order
};

}  // namespace layering
