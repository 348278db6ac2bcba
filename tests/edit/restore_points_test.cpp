// Backups as restore points: "<rom>.bak" holds the ROM as it was before the
// first write ever and is never replaced; every later backup is a copy named
// for its date and time, of which the newest ten stay. And the file check
// knows the whole content: a file copied over the ROM with the same length
// and the same header is noticed, and nothing is backed up of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main.h"
#include "edit/rom_guard.h"
#include "rom/rom_file.h"
#include "rom/rom_open.h"
#include "support/pix_fixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kSize = 0x3000;

Bytes RomBytes(uint8_t seed) {
    Bytes rom(kSize);
    for (size_t i = 0; i < rom.size(); i++) rom[i] = static_cast<uint8_t>(i * 7 + seed);
    rom[0x100] = 'S';
    rom[0x101] = 'E';
    rom[0x102] = 'G';
    rom[0x103] = 'A';
    return rom;
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

std::vector<std::string> NamesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class RestorePoints : public testing::Test {
protected:
    std::string dir, rom;
    RomFileState state;

    void SetUp() override {
        dir = ScratchDir();
        rom = dir + "hack.bin";
        ASSERT_TRUE(WriteBytes(rom, RomBytes(1)));
        OpenAndWatch();
    }
    void TearDown() override {
        if (ROM != nullptr) std::fclose(ROM);
        ROM = nullptr;
        rom_open = false;
    }
    void OpenAndWatch() {
        ASSERT_TRUE(OpenRom(rom.c_str()).ok);
        WatchRomFile(state, rom);
    }
    // The ROM's bytes as another program would write them, in place.
    void Overwrite(const Bytes& bytes) { ASSERT_TRUE(WriteBytes(rom, bytes)); }
};

TEST_F(RestorePoints, DatedNamesFollowTheLocalDateAndTime) {
    const std::time_t when = LocalTime(2027, 1, 4, 16, 40, 5);
    EXPECT_EQ(DatedBackupPath("hack.bin", when), "hack.bin.2027-01-04-164005.bak");
    EXPECT_EQ(DatedBackupPath("d/hack.bin", when, 2), "d/hack.bin.2027-01-04-164005-2.bak");
    EXPECT_EQ(DatedBackupPath("hack.bin", LocalTime(2030, 12, 31, 9, 5, 59)),
              "hack.bin.2030-12-31-090559.bak");
}

// Each session's backup, as the editor makes one before a session's first
// write: the first ever is .bak, later ones dated, in one second as well.
TEST_F(RestorePoints, TheFirstBackupIsKeptAndLaterOnesAreDatedWithoutCollisions) {
    const std::time_t when = LocalTime(2027, 1, 4, 16, 40, 5);
    const Bytes first = RomBytes(1);
    RomBackup made = WriteRomBackup(state, when);
    ASSERT_TRUE(made.ok) << made.reason;
    EXPECT_EQ(made.path, rom + ".bak");

    std::vector<std::string> dated;
    for (uint8_t seed = 2; seed <= 4; seed++) {
        SCOPED_TRACE(seed);
        Overwrite(RomBytes(seed));
        OpenAndWatch();
        made = WriteRomBackup(state, when);
        ASSERT_TRUE(made.ok) << made.reason;
        EXPECT_EQ(ReadBytes(made.path), RomBytes(seed));
        EXPECT_EQ(ReadBytes(rom + ".bak"), first) << "the first backup was replaced";
        dated.push_back(made.path);
    }
    EXPECT_EQ(dated, (std::vector<std::string>{rom + ".2027-01-04-164005.bak",
                                               rom + ".2027-01-04-164005-2.bak",
                                               rom + ".2027-01-04-164005-3.bak"}));
}

// Ten dated copies stay, the newest by their names' date and time; the
// first backup, other files and other ROMs' copies are no copies of that
// kind. The copy just made stays even when the clock says it is older.
TEST_F(RestorePoints, OnlyTheNewestTenDatedCopiesStay) {
    const Bytes mark = {'o', 'l', 'd'};
    ASSERT_TRUE(WriteBytes(rom + ".bak", mark));
    const std::vector<std::string> others = {
        "hack.bin.2020-01-01-000000.bak.txt",
        "hack.bin.2020-01-01-00000.bak",
        "hack.bin.2020-01-01-000000-0.bak",
        "hack.bin.2020-01-01-000000-x.bak",
        "other.bin.2020-01-01-000000.bak",
        "hack.bin.2020-01-01-000000.bin.2020-01-01-000000.bak",
    };
    for (const std::string& name : others) ASSERT_TRUE(WriteBytes(dir + name, mark));
    std::vector<std::string> copies;
    for (int day = 1; day <= 12; day++) {
        char name[64];
        std::snprintf(name, sizeof name, "hack.bin.2026-03-%02d-120000.bak", day);
        copies.push_back(name);
    }
    copies.push_back("hack.bin.2026-03-12-120000-2.bak");  // the newest of all
    for (const std::string& name : copies) ASSERT_TRUE(WriteBytes(dir + name, mark));

    const RomBackup made = WriteRomBackup(state, LocalTime(2027, 1, 4, 16, 40, 5));
    ASSERT_TRUE(made.ok) << made.reason;
    std::vector<std::string> expected = others;
    expected.push_back("hack.bin");
    expected.push_back("hack.bin.bak");
    expected.push_back("hack.bin.2027-01-04-164005.bak");
    // The new copy and the nine newest: days 5 to 12 and the second of day 12.
    expected.insert(expected.end(), copies.begin() + 4, copies.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(dir), expected);
    EXPECT_EQ(ReadBytes(rom + ".bak"), mark);

    // A clock set back: the copy made is the oldest by name, and stays.
    const RomBackup back = WriteRomBackup(state, LocalTime(2025, 6, 1, 8, 0, 0));
    ASSERT_TRUE(back.ok) << back.reason;
    EXPECT_TRUE(FileExists(back.path));
    EXPECT_FALSE(FileExists(dir + copies[4])) << "the oldest of the others goes";
    EXPECT_EQ(NamesIn(dir).size(), expected.size());
}

TEST_F(RestorePoints, AFolderOfTheFirstBackupsNameIsNoBackup) {
    ASSERT_TRUE(fs::create_directory(rom + ".bak"));
    const RomBackup made = WriteRomBackup(state);
    EXPECT_FALSE(made.ok);
    EXPECT_EQ(made.path, rom + ".bak");
    EXPECT_TRUE(fs::is_empty(rom + ".bak"));
}

// cp over the open ROM keeps the file itself: the stream reads the new
// bytes, with the old length and the old first 512 bytes.
TEST_F(RestorePoints, ACopyOverTheRomWithTheSameHeaderIsNoticedAndNotBackedUp) {
    ASSERT_TRUE(WriteBytes(rom + ".bak", {'o', 'l', 'd'}));
    for (size_t at : {size_t{0x200}, kSize / 2, kSize - 1}) {
        SCOPED_TRACE(at);
        OpenAndWatch();
        Bytes other = RomBytes(1);
        other[at] ^= 0x01;
        Overwrite(other);
        const std::string told = RomFileChange(state);
        EXPECT_NE(told.find("Its content has changed since the editor last read or wrote it."),
                  std::string::npos)
            << told;
        const RomBackup refused = BackUpBeforeWriting(state);
        EXPECT_FALSE(refused.ok);
        EXPECT_NE(refused.reason.find("Nothing was written."), std::string::npos);
        EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"hack.bin", "hack.bin.bak"}));
        Overwrite(RomBytes(1));
    }
}

// A modification time safely in the past vouches for the file, so the
// content is read only once it moves; a time that moved over the same
// bytes is no change.
TEST_F(RestorePoints, TheModificationTimeIsTheQuickFirstTest) {
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(rom, hourAgo);
    OpenAndWatch();
    ASSERT_TRUE(state.timeSettled);
    EXPECT_EQ(RomFileChange(state), "");

    fs::last_write_time(rom, hourAgo + std::chrono::minutes(1));
    EXPECT_EQ(RomFileChange(state), "") << "touched, not changed";

    Bytes other = RomBytes(1);
    other[0x1234] ^= 0x80;
    Overwrite(other);
    EXPECT_NE(RomFileChange(state), "");

    // Taken just now, a time may not move when the file is written again
    // within its resolution: the content decides.
    OpenAndWatch();
    EXPECT_FALSE(state.timeSettled);
}

TEST(ContentChecksum, EveryByteAndItsPlaceCount) {
    TempDir dir;
    const std::string path = dir / "f.bin";
    for (size_t size : {size_t{0}, size_t{1}, size_t{31}, size_t{32}, size_t{33}, size_t{100},
                        (size_t{1} << 20) + 5}) {
        SCOPED_TRACE(size);
        Bytes bytes(size);
        for (size_t i = 0; i < size; i++) bytes[i] = static_cast<uint8_t>(i * 31 + 7);
        ASSERT_TRUE(WriteBytes(path, bytes));
        uint64_t sum = 0, again = 0;
        std::string why;
        ASSERT_TRUE(ContentChecksum(path, sum, why)) << why;
        ASSERT_TRUE(ContentChecksum(path, again, why)) << why;
        EXPECT_EQ(sum, again);
        for (size_t at : {size_t{0}, size / 2, size - 1}) {
            if (at >= size) continue;
            Bytes changed = bytes;
            changed[at] ^= 0x01;
            ASSERT_TRUE(WriteBytes(path, changed));
            ASSERT_TRUE(ContentChecksum(path, again, why)) << why;
            EXPECT_NE(again, sum) << "a change at " << at;
        }
        if (size >= 2) {
            Bytes swapped = bytes;
            std::swap(swapped[0], swapped[1]);
            ASSERT_TRUE(WriteBytes(path, swapped));
            ASSERT_TRUE(ContentChecksum(path, again, why)) << why;
            EXPECT_NE(again, sum) << "two bytes swapped";
        }
        Bytes longer = bytes;
        longer.push_back(0);
        ASSERT_TRUE(WriteBytes(path, longer));
        ASSERT_TRUE(ContentChecksum(path, again, why)) << why;
        EXPECT_NE(again, sum) << "a zero byte more";
    }
    uint64_t sum = 0;
    std::string why;
    EXPECT_FALSE(ContentChecksum(dir / "missing.bin", sum, why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
