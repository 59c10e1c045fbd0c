// The shop's part of the game scene: the gift table holder with its row template, the shop panel (shop
// pages with their offer list, the skin page, the wallet), the resource shop of three trades, the
// timed gift offer and the menu's entries to them. The panels are second-level boxes of the screens'
// canvas ("UI/secondFuncBox").
#pragma once

namespace game {

// Creates "GiftShopConfig" and the panels "shop", "TiliAddChild" and "giftOffer" (under the screens'
// secondFuncBox when the scene has one, otherwise under a canvas of their own).
void BuildShop();
// Hands the panels to the screen controller, adds the menu's shop and offer entries and makes the
// wallet counters open the resource shop; puts the skin catalogue on the shop's skin page.
void WireShop();

// For looking at the shop, the command line may name a page as shop=NAME: "gifts", "stamina",
// "revive", "noads", "all", "skins", "trade0", "trade1", "trade2" (the resource shop of stamina, coins
// or revive coins) or "offer" (the timed offer, unlocked for the look). It opens a few frames after the
// start, with at least 260 coins and 4 crowns to spend.

}  // namespace game
