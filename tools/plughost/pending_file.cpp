/*
 * Backs PendingFile with std::filesystem. The constructor picks a temporary name beside the final
 * path, and WritePending fills that file through a binary stream. Commit renames the file over the
 * final path, and the destructor removes the temporary file unless Commit succeeded. ReadWholeFile
 * is the reading side and reports every failure as a HostError.
 */
#include "pending_file.h"

#include "host_error.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

PendingFile::PendingFile(std::string finalPath) : mFinal(std::move(finalPath))
{
  // A random suffix keeps two runs that write the same output from sharing a temporary file.
  std::random_device random;
  char suffix[32];
  // The suffix is eight hex digits, for example "out.wav.partial-0000002a", placing the temporary
  // file in the same folder as the final one.
  std::snprintf(suffix, sizeof suffix, ".partial-%08x", static_cast<unsigned>(random()));
  mTemporary = mFinal + suffix;
}

PendingFile::~PendingFile()
{
  // Errors are ignored because a destructor must not throw, and a temporary file that was never
  // created is not a failure.
  if (!mCommitted) {
    std::error_code ignored;
    fs::remove(mTemporary, ignored);
  }
}

void PendingFile::Commit()
{
  std::error_code error;
  // rename replaces an existing file at the final path; on failure mCommitted stays false, so the
  // destructor still removes the temporary file.
  fs::rename(mTemporary, mFinal, error);
  if (error)
    throw HostError("cannot write " + mFinal + ": " + error.message());
  mCommitted = true;
}

namespace {

template <typename Bytes>
void WriteBytes(const PendingFile& file, const Bytes& bytes)
{
  // trunc makes a second write replace the first rather than append to it.
  std::ofstream out(file.TemporaryPath(), std::ios::binary | std::ios::trunc);
  if (!out)
    throw HostError("cannot write " + file.FinalPath() + ": cannot create a file in its folder");
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check makes a failure while flushing buffered bytes show up as a failed
  // write.
  out.close();
  if (!out)
    throw HostError("cannot write " + file.FinalPath() + ": the write failed");
}

}  // namespace

void WritePending(const PendingFile& file, const std::vector<std::uint8_t>& bytes) { WriteBytes(file, bytes); }
void WritePending(const PendingFile& file, const std::string& text) { WriteBytes(file, text); }

std::vector<std::uint8_t> ReadWholeFile(const std::string& path)
{
  // A folder opens as a stream on this system and fails only on the first read, with an exception.
  std::error_code ignored;
  if (fs::is_directory(path, ignored))
    throw HostError("cannot read " + path + ": it is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw HostError("cannot read " + path + ": no such file or no permission");
  try {
    // The exception from reading a folder, and any other, is caught so that it becomes the same
    // "read failed" HostError.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.bad())
      return bytes;
  } catch (const std::exception&) {
  }
  throw HostError("cannot read " + path + ": the read failed");
}
