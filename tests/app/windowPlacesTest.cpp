#include <gtest/gtest.h>

#include <QRect>
#include <array>
#include <string>

#include "windowPlaces.h"

namespace {

// The designed outer rectangles: the formula window with a menu bar of 22 pixels.
const TWindowPlaces kDesigned{{208, 58, 441, 235}, {286, 143, 622, 481}, {33, 315, 265, 276}};

std::string Text(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) +
           "x" + std::to_string(rect.height());
}

} // namespace

// Screens of many sizes: where the windows fit apart, none covers another and each is whole on the
// screen, at its designed size; where they do not, every window keeps its designed place.
TEST(WindowPlaces, ApartWhereTheScreenHasRoomElseAsDesigned) {
    struct TCase {
        QRect screen;
        bool apart;
    };
    const std::array<TCase, 7> cases = {{{{0, 0, 2560, 2048}, true},
                                         {{0, 0, 1920, 1080}, true},
                                         {{0, 0, 1280, 1024}, true},
                                         {{0, 0, 1280, 800}, true},
                                         {{0, 24, 1024, 744}, false},
                                         {{0, 0, 800, 600}, false},
                                         {{0, 0, 1366, 700}, true}}};
    for (const TCase& row : cases) {
        const TWindowPlaces places = FirstPlaces(kDesigned, row.screen);
        const std::array<QRect, 3> windows{places.formula, places.plot, places.parameters};
        const std::array<QRect, 3> designed{kDesigned.formula, kDesigned.plot, kDesigned.parameters};
        const std::string screen = Text(row.screen);
        EXPECT_EQ(places.formula, kDesigned.formula) << screen << ": the formula window stays";
        for (std::size_t i = 0; i < windows.size(); ++i) {
            EXPECT_EQ(windows[i].size(), designed[i].size()) << screen;
            if (!row.apart) {
                EXPECT_EQ(windows[i], designed[i]) << screen;
                continue;
            }
            EXPECT_TRUE(row.screen.contains(windows[i])) << screen << ": " << Text(windows[i]);
            for (std::size_t j = i + 1; j < windows.size(); ++j)
                EXPECT_FALSE(windows[i].intersects(windows[j]))
                    << screen << ": " << Text(windows[i]) << " covers " << Text(windows[j]);
        }
    }
}
