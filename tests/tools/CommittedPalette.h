// The game palette as the data set builds it: data/palette.txt of the source tree.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/Pictures.h"

inline LogPalette ReadCommittedPalette()
{
    std::ifstream in(std::string(TV_SOURCE_DIR) + "/data/palette.txt");
    std::stringstream text;
    text << in.rdbuf();
    LogPalette palette;
    std::string error;
    EXPECT_TRUE(tools::ParsePalette(text.str(), palette, &error)) << error;
    return palette;
}
