#pragma once

namespace ct {

class Engine;
class GameObject;
namespace assets {
struct TownConfig;
}

// The town of the delivery levels, under one root named "Town": streets with markings and
// pavements, blocks of buildings, the pizza shop ("PizzaShop"), parks with trees, lamp posts,
// parked cars and pedestrians walking round their blocks, and a wall round it all ("Edge").
GameObject& buildTown(Engine& engine, const assets::TownConfig& town);

// The height of the top of what the town lays at (x, z): a pavement, a lawn, a road's
// asphalt, or the bare ground (0). Whatever stands in the town is placed on it.
float surfaceHeight(const assets::TownConfig& town, float x, float z);

}  // namespace ct
