// The fighting commands: attacking in both views and firing the boarded vehicle's weapon.
//
// As every command, each path that returns 1 prints "CMD: " once: itself on a refusal, through the attack's
// own prompt when it was cancelled, through EndPlayerTurn when the turn is used. A path that returns 0 prints
// none, because the shell then prints its error line and the prompt.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/definition_hold.h"
#include "data/item_container.h"
#include "data/map_game_data.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "world/combat_values.h"
#include "world/game.h"
#include "world/game_utilities.h"

namespace {

// The attack rules' results: 0 error, 1 cancelled or refused (the prompt printed), 2 the attack was made.
constexpr int kAttackError = 0;
constexpr int kAttackKept = 1;

void SetAttackSounds(CGame& game, std::uint16_t miss, std::uint16_t hit) {
  game.missSound = miss;
  game.hitSound = hit;
}

// What a shot of the vehicle's weapon changes for its length: the character's combat values (its creature
// definition's), the weapon and ammunition slots the equipment rules fill, and the zoom-attack and no-reward
// flags. Put back when the guard goes, on every way out of the shot. The definition is held so that writing
// the values back stays safe even if a script let go of it meanwhile; the character's slots are written back
// only while that record is still the active one.
class CShotValuesGuard {
 public:
  CShotValuesGuard(CGame& game, CGPC* pc, CGCreatureDef* def)
      : game_(game),
        pc_(pc),
        def_(def),
        toHit_(def->toHit),
        range_(def->range),
        rangeFX_(def->rangeFX),
        attackDelay_(def->attackDelay),
        effect_(def->arEffect),
        weapon_(pc->weapon),
        ammoNeeded_(pc->ammoNeeded),
        zoomAttack_(game.zoomAttack),
        noReward_(game.noReward) {
    std::copy(std::begin(def->dice), std::end(def->dice), std::begin(dice_));
  }
  ~CShotValuesGuard() {
    CGCreatureDef* def = def_.get();
    def->toHit = toHit_;
    std::copy(std::begin(dice_), std::end(dice_), std::begin(def->dice));
    def->range = range_;
    def->rangeFX = rangeFX_;
    def->attackDelay = attackDelay_;
    def->arEffect = effect_;
    if (game_.activeChar == pc_) {
      pc_->weapon = weapon_;
      pc_->ammoNeeded = ammoNeeded_;
    }
    game_.zoomAttack = zoomAttack_;
    game_.noReward = noReward_;
  }
  CShotValuesGuard(const CShotValuesGuard&) = delete;
  CShotValuesGuard& operator=(const CShotValuesGuard&) = delete;

 private:
  CGame& game_;
  CGPC* pc_;
  CDefHold<CGCreatureDef> def_;
  std::uint16_t toHit_;
  std::uint16_t dice_[3] = {0, 0, 0};
  std::uint16_t range_;
  std::uint16_t rangeFX_;
  std::uint8_t attackDelay_;
  std::uint16_t effect_;
  std::uint16_t weapon_;
  std::uint8_t ammoNeeded_;
  std::uint8_t zoomAttack_;
  std::uint8_t noReward_;
};

// a + b held in an unsigned 16-bit dice field.
std::uint16_t AddDice(std::uint16_t a, std::uint16_t b) {
  return static_cast<std::uint16_t>(
      std::min<std::uint32_t>(std::uint32_t{a} + b, std::numeric_limits<std::uint16_t>::max()));
}

// The piece of the readied ammunition in the vehicle's cargo, with its position; none when the vehicle holds
// no cargo or no piece of it.
CGItemObj* FindCargoAmmo(const CGVehicleObj* vehicle, std::uint16_t ammoID, int* position) {
  *position = 0;
  const CGVehicleDef* def = vehicle ? vehicle->def.get() : nullptr;
  if (!def || def->cargoCapacity <= 0 || !vehicle->cargo || ammoID == 0) return nullptr;
  CGItemObj* item = vehicle->cargo->FindByDefID(position, ammoID);
  return item && item->quantity >= 1 ? item : nullptr;
}

int RefuseShot(CGame& game, const char* text) {
  PrintLineEnd();
  PrintMessage("%s", text);
  return game.ShowCmdPrompt();
}

}  // namespace

int CGame::AttackOH() {
  if (!gameRunning) return 1;
  // The advanced verbosity (4, and what lies above it) spaces the word out.
  PrintMessageInline("%s", verbosity >= 4 ? "ATTACK -- " : "ATTACK--");
  SetAttackSounds(*this, kSoundPCMiss, kSoundPCHit);
  const CGCreatureDef* def = ActiveCharacterDef("AttackOH");
  if (!def) return 0;
  const bool ranged = mapGameData && mapGameData->rangedAttack != 0 && def->range > 1;
  const int result = ranged ? RangedAttack(nullptr) : AttackDirection();
  if (result == kAttackError) return 0;
  if (result == kAttackKept) return 1;
  // Read again: the attack may have run scripts that changed the character.
  if (const CGCreatureDef* after = ActiveCharacterDef("AttackOH"); after && after->attackDelay != 0) {
    turnDelay = after->attackDelay;
  }
  return EndPlayerTurn();
}

int CGame::AttackFP() {
  if (!gameRunning) return 1;
  int dx = 0, dy = 0;
  GetFacingOffset(&dx, &dy, 1);
  PrintMessageInline("ATTACK");
  SetAttackSounds(*this, kSoundPCMiss, kSoundPCHit);
  const int result = PartyAttack(partyX + dx, partyY + dy, 0);
  if (result == kAttackError) return 0;
  if (result == kAttackKept) return 1;
  return EndPlayerTurn();
}

int CGame::Fire() {
  if (!gameRunning) return 1;
  PrintMessageInline("FIRE ");
  CGPC* pc = activeChar;
  CGVehicleObj* vehicle = pc ? pc->vehicle : nullptr;
  const CGVehicleDef* vehicleDef = vehicle ? vehicle->def.get() : nullptr;
  if (!vehicleDef || vehicleDef->items[0] == 0) {
    PrintMessage("WHAT?");
    return ShowCmdPrompt();
  }
  // The definition is held for the whole command: the shot may run scripts that replace the item table.
  const CDefHold<CGItemDef> weapon(GetItemDef(itemDefs.get(), vehicleDef->items[0]));
  if (!weapon) {
    PrintLineEnd();
    PrintMessage("ERROR (Fire): Could not get weapon definition %d", vehicleDef->items[0]);
    return 0;
  }
  CDefHold<CGItemDef> ammo;
  if (weapon->ammoType != 0) {
    ammo.reset(vehicle->ammo != 0 ? GetItemDef(itemDefs.get(), vehicle->ammo) : nullptr);
    if (!ammo || ammo->ammoType != weapon->ammoType) return RefuseShot(*this, "Ammo not readied!");
    int position = 0;
    if (!FindCargoAmmo(vehicle, ammo->id, &position)) return RefuseShot(*this, "Out of ammo!");
  }
  CGCreatureDef* def = ActiveCharacterDef("Fire");
  if (!def) return 0;

  const bool direct = weapon->weapon[4] < 2;
  PrintMessageInline("%s", direct ? "DIRECT-" : "TARGET-");
  SetAttackSounds(*this, weapon->sounds[0] ? weapon->sounds[0] : kSoundPCMiss,
                  weapon->sounds[1] ? weapon->sounds[1] : kSoundPCHit);
  int result = kAttackError;
  {
    CShotValuesGuard guard(*this, pc, def);
    ApplyReadiedWeapon(pc, def, weapon.get(), ammo.get());
    def->dice[0] = AddDice(def->dice[0], pc->baseDiceCount);
    def->dice[1] = AddDice(def->dice[1], pc->baseDiceSides);
    // The shot's ammunition comes from the cargo, not from the character's pack: the attack must not ask for
    // the character's own.
    pc->ammoNeeded = 0;
    // A kill from the vehicle in a zoom battle earns nothing, and the shot itself is no zoom attack.
    if (zoomAttack) noReward = 1;
    zoomAttack = 0;
    result = direct ? AttackDirection() : RangedAttack("FIRE");
  }
  if (result == kAttackError) return 0;
  if (result == kAttackKept) return 1;

  // Found again: the shot may have run scripts that changed the vehicle or its cargo.
  if (ammo && activeChar) {
    CGVehicleObj* boarded = activeChar->vehicle;
    int position = 0;
    if (CGItemObj* piece = FindCargoAmmo(boarded, ammo->id, &position)) {
      const bool last = piece->quantity == 1;
      if (!boarded->cargo->DecDelItemNC(piece, position, 1)) return 0;
      if (last) {
        // The last piece left the list with its object, which is now this command's to free.
        DestroyItemObj(piece);
        delete piece;
      }
    }
  }
  if (weapon->weapon6 != 0) turnDelay = weapon->weapon6;
  return EndPlayerTurn();
}
