#include "fullwave/dipole_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

namespace dipcalc {
namespace {

constexpr double foot = 0.3048;
constexpr double inch = 0.0254;

struct Wire {
    int tag = 0;
    int segments = 0;
    double from = 0, to = 0, z = 0, radius = 0;
    double segment() const { return (to - from) / segments; }
};

// The deck read back the way nec2c reads it: the wires, the loads and the
// source by tag, the other cards by name.
struct ReadDeck {
    std::vector<Wire> wires;
    std::map<int, double> reactance_by_tag;  // LD 4, or each port of the coils' network
    int source_tag = 0;
    std::vector<std::string> cards;

    explicit ReadDeck(const std::string& deck) {
        std::istringstream lines(deck);
        for (std::string card; std::getline(lines, card);) {
            std::istringstream fields(card);
            std::string name;
            fields >> name;
            cards.push_back(card);
            if (name == "GW") {
                Wire w;
                double y1, z1, y2, z2;
                fields >> w.tag >> w.segments >> w.from >> y1 >> z1 >> w.to >> y2 >> z2 >> w.radius;
                w.z = z1;
                wires.push_back(w);
            } else if (name == "LD") {
                int type, tag, first, last;
                double r, x;
                fields >> type >> tag >> first >> last >> r >> x;
                if (type == 4) reactance_by_tag[tag] = x;
            } else if (name == "NT") {
                int tag1, seg1, tag2, seg2;
                double g11, b11, g12, b12, g22, b22;
                fields >> tag1 >> seg1 >> tag2 >> seg2 >> g11 >> b11 >> g12 >> b12 >> g22 >> b22;
                if (g11 == 0 && g12 == 0 && b12 == 0 && g22 == 0) {
                    reactance_by_tag[tag1] = -1 / b11;
                    reactance_by_tag[tag2] = -1 / b22;
                }
            } else if (name == "EX") {
                int type;
                fields >> type >> source_tag;
            }
        }
    }
    const Wire& wire(int tag) const {
        for (const Wire& w : wires)
            if (w.tag == tag) return w;
        throw std::logic_error("no wire of that tag");
    }
    bool has(const std::string& card) const { return std::find(cards.begin(), cards.end(), card) != cards.end(); }
    int segments() const {
        int n = 0;
        for (const Wire& w : wires) n += w.segments;
        return n;
    }
};

DipoleLayout laid_out(const DipoleModel& model) {
    const auto layout = lay_out_dipole(model);
    if (const auto* refusal = std::get_if<ModelRefusal>(&layout)) throw std::logic_error(refusal->why);
    return std::get<DipoleLayout>(layout);
}

std::string deck_of(const DipoleModel& model, double x = 100) {
    const double f = model.F_MHz;
    return dipole_deck(laid_out(model), CoilLoad::reactance(x), std::span(&f, 1));
}

// The wire from tip to tip without a gap; the feed segment centred on 0,
// each coil's segment centred on +-B (both coils on the feed when B is 0);
// every segment long enough for the kernel the deck asks for.
TEST(DipoleDeck, PlacesTheFeedAndTheCoilsExactly) {
    const struct {
        const char* name;
        DipoleModel model;
        bool extended_kernel;
    } rows[] = {
        {"typical entries", {50, 10, 0.0641, 7.15, {}}, false},
        {"coils at the centre", {40, 0, 0.1, 14.2, {}}, false},
        {"coils close to the feed", {50, 0.05, 0.0641, 7.15, {}}, false},
        {"coils close to the tips", {50, 24.9, 0.0641, 7.15, {}}, false},
        {"heavily loaded, 80 m", {30, 12, 0.05, 3.6, {}}, false},
        {"tubing: the extended kernel", {50, 10, 3, 7.15, {}}, true},
        {"over ground", {50, 10, 0.0641, 7.15, 30.0}, false},
    };
    for (const auto& row : rows) {
        const ReadDeck deck(deck_of(row.model));
        const double half = row.model.A_ft * foot / 2;
        const double radius = row.model.D_in * inch / 2;
        EXPECT_NEAR(deck.wires.front().from, -half, 1e-9) << row.name;
        EXPECT_NEAR(deck.wires.back().to, half, 1e-9) << row.name;
        for (std::size_t i = 1; i < deck.wires.size(); ++i)
            EXPECT_NEAR(deck.wires[i].from, deck.wires[i - 1].to, 1e-9) << row.name << " wire " << i;

        const Wire& feed = deck.wire(deck.source_tag);
        EXPECT_EQ(feed.segments, 1) << row.name;
        EXPECT_NEAR((feed.from + feed.to) / 2, 0, 1e-12) << row.name;
        if (row.model.B_ft == 0) {
            EXPECT_EQ(deck.reactance_by_tag, (std::map<int, double>{{deck.source_tag, 200}})) << row.name;
        } else {
            ASSERT_EQ(deck.reactance_by_tag.size(), 2u) << row.name;
            std::vector<double> centres;
            for (const auto& [tag, x] : deck.reactance_by_tag) {
                EXPECT_NEAR(x, 100, 1e-9) << row.name;
                EXPECT_EQ(deck.wire(tag).segments, 1) << row.name;
                centres.push_back((deck.wire(tag).from + deck.wire(tag).to) / 2);
            }
            std::sort(centres.begin(), centres.end());
            EXPECT_NEAR(centres[0], -row.model.B_ft * foot, 1e-9) << row.name;
            EXPECT_NEAR(centres[1], row.model.B_ft * foot, 1e-9) << row.name;
        }

        EXPECT_EQ(deck.has("EK 0"), row.extended_kernel) << row.name;
        const double fewest_radii = row.extended_kernel ? 2 : 8;
        for (const Wire& w : deck.wires) {
            EXPECT_GE(w.segment(), fewest_radii * radius) << row.name << " wire " << w.tag;
            EXPECT_NEAR(w.radius, radius, 1e-9) << row.name;
        }
        EXPECT_EQ(deck.segments(), laid_out(row.model).total_segments()) << row.name;
        EXPECT_GE(deck.segments(), 41) << row.name;
        EXPECT_LE(deck.segments(), target_segments + 4) << row.name;

        if (row.model.height_ft) {
            EXPECT_TRUE(deck.has("GE 1") && deck.has("GN 2 0 0 0 13 0.005")) << row.name;
            for (const Wire& w : deck.wires) EXPECT_NEAR(w.z, *row.model.height_ft * foot, 1e-9) << row.name;
        } else {
            EXPECT_TRUE(deck.has("GE 0")) << row.name;
        }
    }
}

// Thin wire gets the segments asked for; a thicker one fewer and longer
// ones, then the extended kernel, then none.
TEST(DipoleDeck, SegmentsFollowTheConductorsThickness) {
    const struct {
        double D_in;
        int segments_at_least, segments_at_most;
        bool extended_kernel;
    } rows[] = {
        {0.0641, 319, 323, false},
        {0.5, 190, 210, false},  // segments of 12 radii (3 in) over a 50 ft wire
        {3, 41, 200, true},
    };
    for (const auto& row : rows) {
        const DipoleLayout layout = laid_out({50, 10, row.D_in, 7.15, {}});
        EXPECT_GE(layout.total_segments(), row.segments_at_least) << row.D_in;
        EXPECT_LE(layout.total_segments(), row.segments_at_most) << row.D_in;
        EXPECT_EQ(layout.extended_kernel, row.extended_kernel) << row.D_in;
    }
}

// Entries the formula may accept but the model cannot take: one line why.
TEST(DipoleDeck, RefusesWhatTheModelCannotTake) {
    const struct {
        DipoleModel model;
        const char* why_begins;
    } rows[] = {
        {{50, 25, 0.0641, 7.15, {}}, "B must be less than A/2"},
        {{50, 30, 0.0641, 7.15, {}}, "B must be less than A/2"},
        {{50, -1, 0.0641, 7.15, {}}, "the model takes A, D and F above zero"},
        {{0, 0, 0.0641, 7.15, {}}, "the model takes A, D and F above zero"},
        {{50, 10, 0.0641, -7.15, {}}, "the model takes A, D and F above zero"},
        {{5, 1, 6, 28, {}}, "the conductor is too thick for a thin-wire model of this length: D under"},
        {{50, 10, 0.0641, 7.15, 0.0}, "the height must be above zero"},
        {{50, 0.001, 0.0641, 7.15, {}}, "B is too close to the centre for this conductor: 0 or at least 0.01 ft"},
        {{200, 10, 0.0641, 7.15, {}}, "A is longer than a wavelength"},
        {{50, 10, 2, 7.15, 0.05}, "the wire would touch the ground"},
    };
    for (const auto& row : rows) {
        const auto layout = lay_out_dipole(row.model);
        ASSERT_TRUE(std::holds_alternative<ModelRefusal>(layout)) << row.why_begins;
        EXPECT_EQ(std::get<ModelRefusal>(layout).why.rfind(row.why_begins, 0), 0u) << std::get<ModelRefusal>(layout).why;
    }
}

// Each coil is the part asked for: a fixed reactance, an inductance or a
// capacitance, at each frequency its reactance there; both on the feed
// segment when B is 0 are one load of twice the reactance.
TEST(DipoleDeck, WritesTheCoilsAsThePartAskedFor) {
    const struct {
        double B;
        CoilLoad coil;
        double x_at_7, x_at_7_25;  // each coil's reactance, read back
        const char* card;          // the load card, when B is 0
    } rows[] = {
        {10, CoilLoad::reactance(-12.5), -12.5, -12.5, nullptr},
        {10, CoilLoad::inductance(7.5e-6), 329.8672286, 341.6482011, nullptr},
        {10, CoilLoad::capacitance(80e-12), -284.2052555, -274.4050743, nullptr},
        {10, CoilLoad::reactance(0), 1e-6, 1e-6, nullptr},  // a short, as near as nec2c takes
        {0, CoilLoad::reactance(-12.5), 0, 0, "LD 4 2 1 1 0 -25"},
        {0, CoilLoad::inductance(7.5e-6), 0, 0, "LD 0 2 1 1 0 1.5e-05 0"},
        {0, CoilLoad::capacitance(80e-12), 0, 0, "LD 0 2 1 1 0 0 4e-11"},
    };
    for (const auto& row : rows) {
        const double frequencies[] = {7.0, 7.25};
        const std::string text = dipole_deck(laid_out({50, row.B, 0.0641, 7.15, {}}), row.coil, frequencies);
        const ReadDeck deck(text);
        EXPECT_TRUE(deck.has("FR 0 1 0 0 7 0") && deck.has("FR 0 1 0 0 7.25 0")) << text;
        EXPECT_EQ(deck.cards.back(), "EN");
        if (row.card) {
            EXPECT_TRUE(deck.has(row.card)) << row.card;
            continue;
        }
        // The reactance each coil has at each run: the network before each XQ.
        const std::size_t second_run = text.find("FR 0 1 0 0 7.25 0");
        const ReadDeck first(text.substr(0, second_run)), second(text.substr(second_run));
        ASSERT_EQ(first.reactance_by_tag.size(), 2u) << text;
        for (const auto& [tag, x] : first.reactance_by_tag) EXPECT_NEAR(x, row.x_at_7, 1e-6 * std::abs(x)) << text;
        if (row.coil.kind == CoilLoad::Kind::reactance_ohm) {
            EXPECT_TRUE(second.reactance_by_tag.empty()) << "a fixed reactance is the same network\n" << text;
        } else {
            for (const auto& [tag, x] : second.reactance_by_tag)
                EXPECT_NEAR(x, row.x_at_7_25, 1e-6 * std::abs(x)) << text;
        }
    }
}

// Several runs in one deck: each changes the coils, the frequency or both,
// and nothing else; the source is given once, before the first run. A new
// frequency alone gives a coil of henries its new reactance.
TEST(DipoleDeck, RunsChangeOnlyWhatDiffers) {
    const CoilLoad a = CoilLoad::reactance(100);
    const CoilLoad b = CoilLoad::inductance(7.5e-6);
    const DeckRun runs[] = {{a, 7}, {b, 7}, {b, 7.25}, {a, 7}, {a, 7}};
    const ReadDeck deck(dipole_deck(laid_out({50, 10, 0.0641, 7.15, {}}), runs));
    const auto first_run = std::find(deck.cards.begin(), deck.cards.end(), "PT -1 0 0 0");
    const std::vector<std::string> after(first_run, deck.cards.end());
    const std::vector<std::string> expected{
        "PT -1 0 0 0", "EX 0 4 1 0 1 0", "FR 0 1 0 0 7 0", "NT 2 1 6 1 0 -0.01 0 0 0 -0.01", "XQ",
        "NT 2 1 6 1 0 -0.00303152272556 0 0 0 -0.00303152272556", "XQ",
        "FR 0 1 0 0 7.25 0", "NT 2 1 6 1 0 -0.00292698745916 0 0 0 -0.00292698745916", "XQ",
        "FR 0 1 0 0 7 0", "NT 2 1 6 1 0 -0.01 0 0 0 -0.01", "XQ",
        "XQ", "EN"};
    EXPECT_EQ(after, expected);
}

}  // namespace
}  // namespace dipcalc
