// A fresh temporary folder that is the current folder while a test runs (the controller
// definition's wait files live in the current folder), with helpers to write and read
// small text files in it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class DefinitionTestFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_cwd_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kirnex_defs_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = std::filesystem::canonical(pattern);
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        std::filesystem::current_path(saved_cwd_);
        std::filesystem::remove_all(folder_);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    std::string write_file(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

    static std::string read_text(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static bool exists(const std::string& file) { return std::filesystem::exists(file); }

    std::filesystem::path saved_cwd_;
    std::filesystem::path folder_;
};
