#include "support/pix_fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/main.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace fs = std::filesystem;

std::string ScratchDir() {
    static std::atomic<int> counter{0};
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name()
                                       : std::string("scratch");
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    fs::path dir =
        fs::temp_directory_path() / "quillox_pix_tests" / (name + "." + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string() + "/";
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
    return fs::exists(path);
}

palette MakePalette(const std::vector<int16_t>& slots) {
    palette p{};
    p.colors[0] = c256to32(pcolor);
    for (size_t i = 0; i < slots.size() && i < 15; i++) p.colors[i + 1] = slots[i];
    return p;
}

void DrawAscii(FrameBuffer& buf, int x0, int y0, const std::vector<std::string>& rows,
               const Legend& legend) {
    for (size_t y = 0; y < rows.size(); y++) {
        for (size_t x = 0; x < rows[y].size(); x++) {
            char c = rows[y][x];
            uint32_t color = c == '.' ? pcolor : legend.at(c);
            buf.SetPixel(x0 + static_cast<int>(x), y0 + static_cast<int>(y), color);
        }
    }
}

std::vector<std::string> ReadAscii(const FrameBuffer& buf, int x0, int y0, int w, int h,
                                   const Legend& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < h; y++) {
        std::string row;
        for (int x = 0; x < w; x++) {
            int32_t v = buf.GetPixel(x0 + x, y0 + y);
            char c = v < 0 ? '#' : '?';
            if (v >= 0 && static_cast<uint32_t>(v) == pcolor) c = '.';
            for (const auto& [name, color] : legend) {
                if (v >= 0 && static_cast<uint32_t>(v) == color) c = name;
            }
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

void PutLe32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; i++) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetLe32(const Bytes& bytes, size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

Bytes BuildBmp(const BmpPicture& picture) {
    int32_t width = picture.rows.empty() ? 0 : static_cast<int32_t>(picture.rows[0].size());
    int32_t height = static_cast<int32_t>(picture.rows.size());
    uint32_t pad = (4 - (3 * width) % 4) % 4;
    uint32_t dataOffset = 54 + picture.gap;
    Bytes b(dataOffset, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutLe32(b, 10, dataOffset);
    PutLe32(b, 14, 40);
    PutLe32(b, 18, static_cast<uint32_t>(width));
    PutLe32(b, 22, static_cast<uint32_t>(picture.topDown ? -height : height));
    b[26] = 1;
    b[28] = static_cast<uint8_t>(picture.bitsPerPixel);
    b[29] = static_cast<uint8_t>(picture.bitsPerPixel >> 8);
    for (uint32_t i = 54; i < dataOffset; i++) b[i] = 0xEE;
    for (int32_t r = 0; r < height; r++) {
        const std::vector<uint32_t>& row = picture.rows[picture.topDown ? r : height - 1 - r];
        for (uint32_t c : row) {
            b.push_back(static_cast<uint8_t>(c >> 16));
            b.push_back(static_cast<uint8_t>(c >> 8));
            b.push_back(static_cast<uint8_t>(c));
        }
        for (uint32_t i = 0; i < pad; i++) b.push_back(0xAB);
    }
    PutLe32(b, 2, static_cast<uint32_t>(b.size()));
    return b;
}

#ifndef _WIN32
int RunInChild(const std::function<int()>& fn, long fileSizeLimit) {
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        if (fileSizeLimit > 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(101);
        }
        _exit(fn());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
#endif
