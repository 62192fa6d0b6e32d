// Named shared memory: a second open sees the first one's data, a smaller object left by
// someone else is grown before it is written, an object that cannot be grown is refused,
// and only names this process created are unlinked (on release and at exit).
#include "platform/shared_memory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// True when the POSIX shared memory object exists.
bool shm_exists(const std::string& posix_name) {
    const int fd = shm_open(posix_name.c_str(), O_RDONLY, 0);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// Size of an existing object, -1 when missing.
long long shm_size(const std::string& posix_name) {
    const int fd = shm_open(posix_name.c_str(), O_RDONLY, 0);
    if (fd < 0) return -1;
    struct stat st {};
    fstat(fd, &st);
    close(fd);
    return st.st_size;
}

// Creates an object outside the module, as another program would.
void create_foreign(const std::string& posix_name, off_t size) {
    const int fd = shm_open(posix_name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

class SharedMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::reset_shared_memory();
        share_ = "kirnex_test_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        posix_ = "/" + share_;
        shm_unlink(posix_.c_str());
    }
    void TearDown() override {
        platform::reset_shared_memory();
        for (const char* suffix : {"", "_new", "_own"}) shm_unlink((posix_ + suffix).c_str());
    }
    std::string share_;
    std::string posix_;
};

TEST_F(SharedMemoryTest, SecondOpenSeesTheData) {
    platform::SharedMapping first;
    ASSERT_TRUE(platform::shared_memory_open(share_, 4096 * 3 + 5, first));
    EXPECT_EQ(first.name, posix_);
    EXPECT_TRUE(first.created);
    ASSERT_GE(first.size, 4096u * 3 + 5);
    std::memset(first.data, 0x5A, first.size);

    platform::SharedMapping second;
    ASSERT_TRUE(platform::shared_memory_open(share_, 100, second));
    EXPECT_FALSE(second.created);
    EXPECT_EQ(second.size, first.size);  // the whole object, not just what was asked
    const unsigned char* bytes = static_cast<const unsigned char*>(second.data);
    EXPECT_EQ(bytes[0], 0x5A);
    EXPECT_EQ(bytes[second.size - 1], 0x5A);

    struct stat st {};
    const int fd = shm_open(posix_.c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fstat(fd, &st), 0);
    close(fd);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    platform::shared_memory_release(second);  // an opener never unlinks
    EXPECT_TRUE(shm_exists(posix_));
    EXPECT_EQ(second.data, nullptr);
    platform::shared_memory_release(first);  // the creator does
    EXPECT_FALSE(shm_exists(posix_));
    platform::shared_memory_release(first);  // releasing twice is harmless
}

TEST_F(SharedMemoryTest, GrowsASmallerObjectLeftByAnotherProgram) {
    create_foreign(posix_, 64);
    const std::size_t bytes = 1 << 20;
    platform::SharedMapping mapping;
    ASSERT_TRUE(platform::shared_memory_open(share_, bytes, mapping));
    EXPECT_FALSE(mapping.created);
    ASSERT_EQ(mapping.size, bytes);
    EXPECT_EQ(shm_size(posix_), static_cast<long long>(bytes));
    std::memset(mapping.data, 0xA5, bytes);  // every byte is inside the object
    EXPECT_EQ(static_cast<unsigned char*>(mapping.data)[bytes - 1], 0xA5);
    platform::shared_memory_release(mapping);
    EXPECT_TRUE(shm_exists(posix_));  // not ours to unlink
}

TEST_F(SharedMemoryTest, RefusesAnObjectThatCannotBeGrown) {
    // A file size limit makes ftruncate fail, as a full or limited tmpfs would.
    create_foreign(posix_, 64);
    const std::string other = posix_ + "_new";
    shm_unlink(other.c_str());
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    platform::SharedMapping grown;
    const bool grown_ok = platform::shared_memory_open(share_, 1 << 20, grown);
    platform::SharedMapping fresh;
    const bool fresh_ok = platform::shared_memory_open(share_ + "_new", 1 << 20, fresh);

    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(grown_ok);
    EXPECT_EQ(grown.data, nullptr);
    EXPECT_EQ(grown.fd, -1);
    EXPECT_EQ(shm_size(posix_), 64);  // left as it was
    EXPECT_FALSE(fresh_ok);
    EXPECT_FALSE(shm_exists(other));  // a failed creation leaves no name behind
    EXPECT_TRUE(platform::shared_memory_state.created_names.empty());
}

TEST_F(SharedMemoryTest, RefusesAnObjectOfAnotherUser) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to hand an object to another user";
    create_foreign(posix_, 4096);
    const int fd = shm_open(posix_.c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchown(fd, 65534, 65534), 0);
    ASSERT_EQ(fchmod(fd, 0666), 0);
    close(fd);
    platform::SharedMapping mapping;
    EXPECT_FALSE(platform::shared_memory_open(share_, 4096, mapping));
    EXPECT_EQ(mapping.data, nullptr);
}

TEST_F(SharedMemoryTest, RefusesBadNamesAndSizes) {
    const struct {
        std::string name;
        std::size_t bytes;
    } cases[] = {
        {"", 16}, {"a/b", 16}, {"/lead", 16}, {std::string(300, 'n'), 16}, {share_, 0},
    };
    for (const auto& c : cases) {
        platform::SharedMapping mapping;
        mapping.fd = 12345;  // whatever it held before is dropped
        EXPECT_FALSE(platform::shared_memory_open(c.name, c.bytes, mapping)) << c.name;
        EXPECT_EQ(mapping.data, nullptr);
        EXPECT_EQ(mapping.fd, -1);
        EXPECT_TRUE(mapping.name.empty());
    }
    EXPECT_FALSE(shm_exists(posix_));
}

TEST_F(SharedMemoryTest, ExitUnlinksOnlyTheNamesThisProcessCreated) {
    create_foreign(posix_, 4096);
    const std::string own = posix_ + "_own";
    const std::string parents = posix_ + "_new";
    shm_unlink(own.c_str());
    // The child inherits this object in its list; its exit must leave it to the parent.
    platform::SharedMapping parent_mapping;
    ASSERT_TRUE(platform::shared_memory_open(share_ + "_new", 4096, parent_mapping));
    EXPECT_EXIT(
        {
            platform::SharedMapping foreign;
            platform::SharedMapping created;
            const bool ok = platform::shared_memory_open(share_, 4096, foreign) &&
                            platform::shared_memory_open(share_ + "_own", 4096, created) &&
                            !foreign.created && created.created;
            std::exit(ok ? 0 : 3);  // still mapped: the exit handler must unlink
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(shm_exists(own));
    EXPECT_TRUE(shm_exists(posix_));
    EXPECT_TRUE(shm_exists(parents));
    platform::shared_memory_release(parent_mapping);
    EXPECT_FALSE(shm_exists(parents));
}

}  // namespace
