#include "core/scheduling/second_pacer.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

TEST(SecondPacer, EverySecondOnceWhatevertheTimerDoes) {
    // A callback: where the wall clock and the tick count stand, in ms after the start
    // (wall 1000.400 s); the tick is the wall unless the clock was set in between.
    struct Arrival {
        std::int64_t wall, tick;
    };
    const auto late = [](std::initializer_list<std::int64_t> ms) {
        std::vector<Arrival> a;
        for (std::int64_t m : ms) a.push_back({m, m});
        return a;
    };
    struct Case {
        const char* name;
        std::vector<Arrival> arrivals;
        std::vector<std::vector<std::int64_t>> due;
    } cases[] = {
        {"on time", late({620, 1620, 2620}), {{1001}, {1002}, {1003}}},
        {"early callbacks, then one that is late", late({500, 590, 1620}), {{}, {}, {1001, 1002}}},
        {"1.2 s gaps", late({1200, 2400, 3600, 4800}), {{1001}, {1002}, {1003, 1004}, {1005}}},
        {"4 s gap", late({600, 4600}), {{1001}, {1002, 1003, 1004, 1005}}},
        {"5 s gap caught up", late({600, 5600}), {{1001}, {1002, 1003, 1004, 1005, 1006}}},
        {"6 s gap is a jump", late({600, 6600}), {{1001}, {1007}}},
        {"2 h asleep", late({600, 7200600, 7201600}), {{1001}, {8201}, {8202}}},
        {"clock set forward 4 s is a jump", {{600, 600}, {5600, 1600}, {6600, 2600}}, {{1001}, {1006}, {1007}}},
        {"clock set forward 4 s with a late callback", {{600, 600}, {7600, 3600}}, {{1001}, {1008}}},
        {"clock set back", {{600, 600}, {-4400, 1600}, {-3400, 2600}}, {{1001}, {996}, {997}}},
        {"a slewed clock still catches up", {{600, 600}, {2800, 2600}}, {{1001}, {1002, 1003}}},
        {"set back a little across an evaluated boundary",
         {{620, 620}, {570, 670}, {1620, 1720}},
         {{1001}, {}, {1002}}},
    };
    for (const auto& c : cases) {
        SecondPacer p;
        const std::int64_t start = 1000400;
        const std::uint64_t tick = 5000000;
        p.Start(start, tick);
        for (size_t i = 0; i < c.arrivals.size(); ++i) {
            const Arrival& a = c.arrivals[i];
            EXPECT_EQ(p.Due(start + a.wall, tick + static_cast<std::uint64_t>(a.tick)), c.due[i])
                << c.name << " arrival " << i;
        }
    }
}

TEST(SecondPacer, AimsJustAfterTheNextBoundary) {
    EXPECT_EQ(SecondPacer::NextDelayMs(1000400), 600 + SecondPacer::kBoundaryMarginMs);
    EXPECT_EQ(SecondPacer::NextDelayMs(1000000), 1000 + SecondPacer::kBoundaryMarginMs);
    EXPECT_EQ(SecondPacer::NextDelayMs(1000999), 1 + SecondPacer::kBoundaryMarginMs);
}

}  // namespace
}  // namespace vlm
