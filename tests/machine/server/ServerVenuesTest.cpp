// The test server keeps its own copy of the venues and their pay lines to draw and judge spins; a
// difference from the client's catalogue would make the server pay lines the client never draws.
#include <string>

#include <gtest/gtest.h>

#include "machine/catalog/SceneType.h"
#include "machine/catalog/SlotType.h"
#include "testserver/Venues.h"

namespace {

// Starts from the client's six layouts and finds each server layout by name through the venues
// that use it, then compares reels, rows and every line cell by cell.
TEST(ServerVenuesTest, ServerLayoutsEqualTheClients) {
    const SlotType* const layouts[] = {&SlotType::A3X3,   &SlotType::A3X5,   &SlotType::A4X5,
                                       &SlotType::A34443, &SlotType::A34543, &SlotType::A35553};
    for (const SlotType* client : layouts) {
        const testserver::Layout* server = nullptr;
        for (const testserver::Venue& v : testserver::allVenues()) {
            if (v.layout->name == client->name) server = v.layout;
        }
        // The pointer is still null if no venue uses a layout of that name, and the checks below
        // would dereference it.
        ASSERT_NE(server, nullptr) << client->name << " is played by no server venue";
        EXPECT_EQ(server->reelCount, client->reelCount) << client->name;
        EXPECT_EQ(server->rows, client->rowsPerReel) << client->name;
        // Must stop the test on a difference, as the loops below index both tables by the server's
        // line count.
        ASSERT_EQ(server->lines.size(), client->lineTable.size()) << client->name;
        for (std::size_t n = 0; n < server->lines.size(); ++n) {
            for (int reel = 0; reel < client->reelCount; ++reel) {
                EXPECT_EQ(server->lines[n][reel], client->lineTable[n][reel])
                    << client->name << " line " << n << " reel " << reel;
            }
        }
    }
}

// Venues are compared position by position, so both lists must keep the same order and not just
// the same ids.
TEST(ServerVenuesTest, ServerVenuesEqualTheClients) {
    const auto& server = testserver::allVenues();
    const auto client = SceneType::venues();
    ASSERT_EQ(server.size(), client.size());
    for (std::size_t i = 0; i < server.size(); ++i) {
        const testserver::Venue& s = server[i];
        const SceneType& c = *client[i];
        EXPECT_EQ(s.id, c.id) << "position " << i;
        EXPECT_EQ(s.lines, c.lines) << c.id;
        EXPECT_EQ(s.normalSymbols, c.normalItemCount) << c.id;
        EXPECT_EQ(s.specialSymbols, c.specialItemCount) << c.id;
        // The name is enough here, because the test above compares the contents of layouts with
        // equal names.
        EXPECT_EQ(std::string(s.layout->name), c.slotType->name) << c.id;
        EXPECT_EQ(s.world, SceneType::getWorldIdBySceneId(c.id)) << c.id;
    }
}

}  // namespace
