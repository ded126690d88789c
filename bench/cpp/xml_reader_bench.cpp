// The XML reader alone, without Node, against pugixml on the same documents.
//
//   xml_reader_bench ROUNDS NAME=PATH...
//
// PATH is a file, or a folder whose files are parsed one after another (one
// document per call). Rounds alternate between the two readers; every round
// parses each document once or, for less than 4 MB of XML, as many times
// as make 4 MB. Prints one JSON line per workload with the median
// milliseconds of each reader for one parse of each document.
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "xml/document.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> read_documents(const std::filesystem::path& p) {
  std::vector<std::string> docs;
  if (std::filesystem::is_directory(p)) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(p)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) docs.push_back(read_file(f));
  } else {
    docs.push_back(read_file(p));
  }
  return docs;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// A round reads at least this much XML, parsing the documents over again
// (passes): one parse of under a millisecond times the timer and the
// machine's moment more than the reader.
constexpr std::size_t kRoundBytes = 4 * 1024 * 1024;

// Parses every document passes times with the module's reader; false if
// one is refused. ms is the time of one pass.
bool ours(const std::vector<std::string>& docs, std::size_t passes, double& ms) {
  auto t0 = Clock::now();
  for (std::size_t k = 0; k < passes; ++k) {
    for (const std::string& d : docs) {
      edgar::xml::ParseResult r = edgar::xml::parse_document(d);
      if (!r.ok) {
        std::fprintf(stderr, "rejected: %s\n", r.error.c_str());
        return false;
      }
    }
  }
  ms = ms_since(t0) / static_cast<double>(passes);
  return true;
}

// pugixml parsing in place (its fastest mode), passes times: the copies it
// destroys are made before each pass, outside the clock. With its default
// options it drops whitespace-only text; with keep_whitespace it builds the
// same tree as ours, which keeps those text nodes.
bool pugi_inplace(const std::vector<std::string>& docs, std::vector<std::vector<char>>& scratch, std::size_t passes, bool keep_whitespace,
                  double& ms) {
  unsigned options = pugi::parse_default | (keep_whitespace ? pugi::parse_ws_pcdata : 0u);
  double total = 0;
  for (std::size_t k = 0; k < passes; ++k) {
    for (std::size_t i = 0; i < docs.size(); ++i) std::memcpy(scratch[i].data(), docs[i].data(), docs[i].size());
    auto t0 = Clock::now();
    for (std::size_t i = 0; i < docs.size(); ++i) {
      pugi::xml_document doc;
      pugi::xml_parse_result r = doc.load_buffer_inplace(scratch[i].data(), docs[i].size(), options, pugi::encoding_utf8);
      if (!r) {
        std::fprintf(stderr, "pugixml rejected: %s\n", r.description());
        return false;
      }
    }
    total += ms_since(t0);
  }
  ms = total / static_cast<double>(passes);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s ROUNDS NAME=PATH...\n", argv[0]);
    return 2;
  }
#if defined(__GLIBC__)
  // glibc raises its mmap and trim thresholds the first time a large mapped
  // block is freed, and until then hands a large freed heap back to the
  // kernel, to be faulted in again: one reader's frees (or the reading of
  // the files) decided how much fresh memory the other's next parse
  // touched. Fixed here so that both readers parse into recycled memory:
  // blocks up to 32 MiB from the heap, which is never trimmed.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
#endif
  int rounds = std::max(1, std::atoi(argv[1]));
  for (int a = 2; a < argc; ++a) {
    std::string arg = argv[a];
    std::size_t eq = arg.find('=');
    if (eq == std::string::npos) return 2;
    std::string name = arg.substr(0, eq);
    std::vector<std::string> docs = read_documents(arg.substr(eq + 1));
    std::size_t bytes = 0;
    for (const std::string& d : docs) bytes += d.size();
    std::size_t passes = std::max<std::size_t>(1, (kRoundBytes + bytes - 1) / std::max<std::size_t>(bytes, 1));
    std::vector<std::vector<char>> scratch;
    for (const std::string& d : docs) scratch.emplace_back(d.size() + 1);
    std::vector<double> a_ms, b_ms, c_ms;
    int warm = rounds > 1 ? 2 : 0;
    for (int r = 0; r < rounds + warm; ++r) {
      double x = 0, y = 0, z = 0;
      bool ok = r % 2 ? (pugi_inplace(docs, scratch, passes, false, y) && pugi_inplace(docs, scratch, passes, true, z) && ours(docs, passes, x))
                      : (ours(docs, passes, x) && pugi_inplace(docs, scratch, passes, false, y) && pugi_inplace(docs, scratch, passes, true, z));
      if (!ok) return 1;
      if (r >= warm) {
        a_ms.push_back(x);
        b_ms.push_back(y);
        c_ms.push_back(z);
      }
    }
    std::printf("{\"name\":\"%s\",\"bytes\":%zu,\"docs\":%zu,\"ours\":%.4f,\"pugixml\":%.4f,\"pugixml_ws\":%.4f}\n", name.c_str(), bytes,
                docs.size(), median(a_ms), median(b_ms), median(c_ms));
    std::fflush(stdout);
  }
  return 0;
}
