/*
 * Checks the readers for the garage, wardrobe, emotes and links files against small XML texts
 * written into the fixture's folder. They share one pattern: entries keep their file or kit order,
 * entries that make no sense are dropped with a log line, and a bad or absent value falls back to
 * a default. Because dropped entries leave no gap, the indexes checked after a read differ from
 * positions in the file.
 */
#include "content/FrontendAssets.h"

#include <gtest/gtest.h>

#include "content/VehicleCatalog.h"
#include "runtime/Log.h"
#include "support/AssetFolderTest.h"

namespace ct::test {
namespace {

// Reads from a folder of its own; the kit's vehicle list is the built-in one there.
class FrontendAssets : public AssetFolderTest {};

TEST_F(FrontendAssets, TheGarageFollowsTheKitsListAndTakesItsPricesByName) {
  // The kit's list sets the order and length of the result; garage.xml only adds prices and views
  // to it. Names are taken from the list at run time, so the test holds when the vehicles change.
  const auto kit = assets::vehicles();
  ASSERT_GE(kit.size(), 3u);
  // The four entries are a plain one, the start vehicle, an unknown name and one with both values
  // out of range. For the last, price -4 becomes 700, this file's own defaultPrice, and fov 400
  // becomes 60.
  write("garage.xml", "<Garage colourPrice=\"150\" defaultPrice=\"700\" startVehicle=\"1\">"
                      "<Vehicle name=\"" + kit[0].name + "\" price=\"300\" fov=\"58\"/>"
                      "<Vehicle name=\"" + kit[1].name + "\" price=\"900\"/>"
                      "<Vehicle name=\"No such thing\" price=\"5\"/>"
                      "<Vehicle name=\"" + kit[2].name + "\" price=\"-4\" fov=\"400\"/></Garage>");
  LogCapture log;
  const auto garage = assets::garage();
  // The unknown name adds no vehicle, and kit vehicles the file does not mention are still there.
  ASSERT_EQ(garage.vehicles.size(), kit.size());
  for (std::size_t i = 0; i < kit.size(); ++i) {
    EXPECT_EQ(garage.vehicles[i].name, kit[i].name);
    EXPECT_EQ(garage.vehicles[i].color, kit[i].color);
    EXPECT_FLOAT_EQ(garage.vehicles[i].speed, kit[i].speedBar);
  }
  EXPECT_EQ(garage.colourPrice, 150);
  EXPECT_EQ(garage.startVehicle, 1);
  EXPECT_EQ(garage.vehicles[0].price, 300);
  EXPECT_FLOAT_EQ(garage.vehicles[0].fov, 58);
  EXPECT_EQ(garage.vehicles[1].price, 0) << "the start vehicle is free";
  EXPECT_EQ(garage.vehicles[2].price, 700) << "a price out of range keeps the default";
  EXPECT_FLOAT_EQ(garage.vehicles[2].fov, 60);
  EXPECT_TRUE(log.contains("Asset garage.xml: no vehicle \"No such thing\" in the kit's list; skipped"));
}

TEST_F(FrontendAssets, WardrobeCategoriesKeepTheirOrderAndDropEmptyOnes) {
  // The empty category stands in the middle on purpose: once it is dropped, Hats moves up from
  // index 2 to 1.
  write("wardrobe.xml", R"(<Wardrobe>
    <Category name="Shirts" part="shirt"><Item name="A" price="0"/><Item name="B" price="100" pattern="stripes" r="0.5"/></Category>
    <Category name="Empty" object="true"/>
    <Category name="Hats" object="true"><Item name="None" price="0" object="none"/><Item name="Cap" price="2000000" object="cap"/></Category>
  </Wardrobe>)");
  LogCapture log;
  const auto categories = assets::wardrobe();
  ASSERT_EQ(categories.size(), 2u);
  EXPECT_EQ(categories[0].name, "Shirts");
  EXPECT_EQ(categories[0].part, "shirt");
  EXPECT_EQ(categories[0].items[1].price, 100);
  EXPECT_EQ(categories[0].items[1].pattern, "stripes");
  EXPECT_FLOAT_EQ(categories[0].items[1].color.r, 0.5f);
  EXPECT_TRUE(categories[1].objects);
  EXPECT_EQ(categories[1].items[1].object, "cap");
  EXPECT_EQ(categories[1].items[1].price, 0) << "over the price limit: the default";
  EXPECT_TRUE(log.contains("Asset wardrobe.xml: category \"Empty\" has no items; dropped"));
}

// An emote names a state of the rider's animator; one that names no emote state is dropped,
// and a file without emotes keeps the four built-in ones.
TEST_F(FrontendAssets, WardrobeEmotesKeepTheirOrderAndDropUnknownStates) {
  // State 5 lies outside "1" to "4" and goes, so the nameless state 2 moves up to index 1.
  write("wardrobe.xml", R"(<Wardrobe><Emotes>
    <Emote state="4" name="Dance" icon="dance"/><Emote state="5" name="Spin"/><Emote state="2"/>
  </Emotes></Wardrobe>)");
  LogCapture log;
  const auto emotes = assets::wardrobeEmotes();
  ASSERT_EQ(emotes.size(), 2u);
  EXPECT_EQ(emotes[0].state, "4");
  EXPECT_EQ(emotes[0].name, "Dance");
  EXPECT_EQ(emotes[0].icon, "dance");
  EXPECT_EQ(emotes[1].name, "2") << "without a name it reads its state";
  EXPECT_TRUE(log.contains("Asset wardrobe.xml: emote \"Spin\" plays no state \"1\" to \"4\"; dropped"));

  // The file is replaced within the same test, so the second call has to read it again and not
  // hand back the two emotes from before.
  write("wardrobe.xml", "<Wardrobe/>");
  const auto builtIn = assets::wardrobeEmotes();
  ASSERT_EQ(builtIn.size(), 4u);
  EXPECT_EQ(builtIn[0].state, "1");
  EXPECT_EQ(builtIn[3].name, "Dance");
}

TEST_F(FrontendAssets, MissingLinksKeepTheirDefaults) {
  // Only one link is given; the other is compared with a default-built config, so the test need
  // not repeat the address.
  write("links.xml", R"(<Links privacy="https://p.example/privacy"/>)");
  const auto links = assets::links();
  EXPECT_EQ(links.privacy, "https://p.example/privacy");
  EXPECT_EQ(links.storeDetails, assets::LinksConfig{}.storeDetails);
}

}  // namespace
}  // namespace ct::test
