/*
 * Checks the row layout and bounds of Picture, then how TDraw3D fills its ViewPicture and sets
 * single pixels in it. Colours go in as red, green, blue and are read back from memory in the
 * reverse order. A row outside the picture raises an error, while a column outside is ignored.
 * Each test builds its own objects, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "numeric/error.h"
#include "view/draw3d.h"

namespace terrella {
namespace {

TEST(Picture, RowsArePaddedToFourBytes) {
    EXPECT_EQ(Picture(1, 1).Stride(), 4);
    EXPECT_EQ(Picture(3, 2).Stride(), 12);
    // Five pixels take 15 bytes, rounded up to 16; 1024 pixels take 3072, already a multiple of
    // four.
    EXPECT_EQ(Picture(5, 1).Stride(), 16);
    EXPECT_EQ(Picture(1024, 768).Stride(), 3072);
}

TEST(Picture, ScanLineRefusesRowsOutside) {
    Picture picture(4, 3);
    EXPECT_EQ(picture.ScanLine(2) - picture.ScanLine(0), 2 * picture.Stride());
    for (int row : {-1, 3, 1000}) {
        try {
            picture.ScanLine(row);
            ADD_FAILURE() << "row " << row << " was given";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Scan line index out of range");
        }
    }
    // A default picture has height 0, so even row 0 is outside.
    EXPECT_THROW(Picture().ScanLine(0), Error);
}

TEST(ViewPicture, IsWhiteAfterInit) {
    TDraw3D view;
    view.InitPicture(1024, 768);
    view.FillPicture(255, 255, 255);
    ASSERT_EQ(view.ViewPicture.Width(), 1024);
    ASSERT_EQ(view.ViewPicture.Height(), 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024 * 3; ++x) ASSERT_EQ(view.ViewPicture.ScanLine(y)[x], 255) << x << "," << y;
}

TEST(ViewPicture, FillWritesBlueGreenRed) {
    TDraw3D view;
    view.InitPicture(7, 5);
    view.FillPicture(0, 0, 255);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const std::uint8_t* pixel = view.ViewPicture.ScanLine(y) + 3 * x;
            EXPECT_EQ(pixel[0], 255);
            EXPECT_EQ(pixel[1], 0);
            EXPECT_EQ(pixel[2], 0);
        }
}

TEST(PutPixel, WritesBlueGreenRedAtThePoint) {
    TDraw3D view;
    view.InitPicture(1024, 768);
    view.PutPixel({0, 0}, 255, 0, 0);
    EXPECT_EQ(view.ViewPicture.ScanLine(0)[0], 0);
    EXPECT_EQ(view.ViewPicture.ScanLine(0)[1], 0);
    EXPECT_EQ(view.ViewPicture.ScanLine(0)[2], 255);
    // Three different values in the last pixel would expose swapped channels as well as a wrong
    // offset.
    view.PutPixel({1023, 767}, 1, 2, 3);
    const std::uint8_t* last = view.ViewPicture.ScanLine(767) + 3 * 1023;
    EXPECT_EQ(last[0], 3);
    EXPECT_EQ(last[1], 2);
    EXPECT_EQ(last[2], 1);
}

TEST(PutPixel, RowOutsideFailsAndWritesNothing) {
    TDraw3D view;
    view.InitPicture(16, 8);
    const Picture before = view.ViewPicture;
    for (int row : {-1, 8, 9}) {
        try {
            view.PutPixel({3, row}, 0, 0, 0);
            ADD_FAILURE() << "row " << row;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Scan line index out of range");
        }
    }
    EXPECT_EQ(view.ViewPicture, before);
}

TEST(PutPixel, ColumnOutsideIsSkipped) {
    TDraw3D view;
    view.InitPicture(16, 8);
    const Picture before = view.ViewPicture;
    view.PutPixel({-1, 3}, 0, 0, 0);
    // With a stride of 48, column 16 would land on the first pixel of row 4, so the whole picture
    // is compared.
    view.PutPixel({16, 3}, 0, 0, 0);
    // Three bytes a pixel would make this offset 3221225472, too large for a 32-bit int.
    view.PutPixel({1 << 30, 3}, 0, 0, 0);
    EXPECT_EQ(view.ViewPicture, before);
}

}  // namespace
}  // namespace terrella
