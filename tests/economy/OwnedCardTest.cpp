// How an owned item's card reads on the shop's pages: a calm green, and every word on it dark enough
// against the card where it stands to be read (the contrast that readable text on a screen needs).

#include "core/PrefKeys.h"
#include "economy/ShopCatalogue.h"
#include "support/FrontendFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kd::test {
namespace {

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float luminance(Color c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }
float contrast(Color a, Color b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
float saturation(Color c) {
    const float hi = std::max({c.r, c.g, c.b});
    return hi > 0.0f ? (hi - std::min({c.r, c.g, c.b})) / hi : 0.0f;
}

class OwnedCard : public FrontendFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(OwnedCard, IsACalmGreenWithReadableWriting) {
    const std::string screen = GetParam();
    const std::vector<ShopOffer> offers = screen == screens::kShopTeam ? teamOffers() : formationOffers();
    ASSERT_FALSE(offers.empty());
    store({{keys::shopItem(offers.front().itemIndex), 1}});
    open(screen);
    frames(1);

    const GameObject* card = engine->find("shopItem_1");
    ASSERT_NE(card, nullptr);
    const auto* look = card->getComponent<MeshRenderer>();
    ASSERT_TRUE(look && look->material.mainTexture);
    const Texture& face = *look->material.mainTexture;
    // The card's colour where a word stands on it: its face's picture there, under the card's tint.
    const auto cardAt = [&](Vec3 local) {
        const int x = std::clamp(static_cast<int>((0.5f + local.x / static_cast<float>(face.width)) * face.width), 0,
                                 face.width - 1);
        const int y = std::clamp(static_cast<int>((0.5f - local.y / static_cast<float>(face.height)) * face.height), 0,
                                 face.height - 1);
        return face.pixel(x, y) * look->material.color;
    };
    EXPECT_LT(saturation(cardAt(Vec3{0.0f})), 0.5f) << "a glaring green";

    int words = 0;
    for (const GameObject* child : card->children()) {
        const auto* text = child->getComponent<TextMesh>();
        if (!text || text->text.empty()) continue;
        SCOPED_TRACE(child->name() + " '" + text->text + "'");
        EXPECT_GE(contrast(text->color, cardAt(child->transform().localPosition())), 4.5f);
        ++words;
    }
    EXPECT_GE(words, 3) << "title, detail and OWNED";
}

INSTANTIATE_TEST_SUITE_P(ShopPages, OwnedCard, ::testing::Values(screens::kShopFormation, screens::kShopTeam),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

} // namespace
} // namespace kd::test
