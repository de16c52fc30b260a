// Runs a fuzz target over saved inputs (files, or every file of the folders named) without libFuzzer,
// so that the targets build with any compiler and their corpora replay as an ordinary test.
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void RunFile(const std::filesystem::path& path, int& count)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    ++count;
}

} // namespace

int main(int argc, char** argv)
{
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) {
            std::vector<std::filesystem::path> files;
            for (const auto& e : std::filesystem::recursive_directory_iterator(p, ec))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files) RunFile(f, count);
        } else if (std::filesystem::is_regular_file(p, ec)) {
            RunFile(p, count);
        }
    }
    // Also the empty input and a few tiny ones, so a target with no corpus still runs.
    const uint8_t tiny[4] = {0xFF, 0x00, 0x7F, 0x80};
    for (size_t n = 0; n <= sizeof tiny; ++n) { LLVMFuzzerTestOneInput(tiny, n); ++count; }
    std::printf("replayed %d inputs\n", count);
    return 0;
}
