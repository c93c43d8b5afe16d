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

}  // namespace ct
