// An output file that appears under its real name only when it is complete: everything is
// written to a temporary name beside it, and Commit renames it into place. A PendingFile that is
// destroyed without Commit removes its temporary file, so a failed run leaves no half-written
// output and an earlier file of the same name untouched. A command with several outputs writes
// them all before it commits any, so that a failure on one leaves none of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PendingFile {
public:
  explicit PendingFile(std::string finalPath);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  const std::string& TemporaryPath() const { return mTemporary; }
  const std::string& FinalPath() const { return mFinal; }
  // Renames the temporary file to the final path; a HostError when that fails.
  void Commit();

private:
  std::string mFinal;
  std::string mTemporary;
  bool mCommitted = false;
};

// Writes bytes to the file's temporary name; a HostError naming the final path when that fails.
void WritePending(const PendingFile& file, const std::vector<std::uint8_t>& bytes);
void WritePending(const PendingFile& file, const std::string& text);
// The bytes of a file; a HostError when it cannot be read (a folder cannot).
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);
