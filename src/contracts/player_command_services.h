// The game object's role that carries out the player's commands, the keys of play in both views.
#pragma once

// Each prints its word, asks in nested prompts, acts; 0 only on a fatal error.
class CPlayerCommandServices {
 public:
  virtual ~CPlayerCommandServices() = default;

  virtual int AttackOH() = 0;
  virtual int AttackFP() = 0;
  virtual int Board() = 0;
  virtual int Cast() = 0;
  virtual int Descend() = 0;
  virtual int Drop() = 0;
  virtual int EnterLocation() = 0;
  virtual int Fire() = 0;
  virtual int GetItem() = 0;
  virtual int Ignite() = 0;
  virtual int Jump() = 0;
  virtual int Klimb() = 0;
  virtual int Launch() = 0;
  virtual int LookOH() = 0;
  virtual int LookFP() = 0;
  virtual int MoveNPC() = 0;
  virtual int Magic() = 0;
  virtual int Negate() = 0;
  virtual int OfferGold() = 0;
  virtual int Ready() = 0;
  virtual int Rest() = 0;
  virtual int Steal() = 0;
  virtual int Talk() = 0;
  virtual int UnlockOH() = 0;
  virtual int UnlockFP() = 0;
  // mode: 0 direction or inventory, 1 inventory, 2 vehicle.
  virtual int Use(int mode) = 0;
  virtual int View() = 0;
  virtual int Wear() = 0;
  virtual int ExitVehicle() = 0;
  virtual int Yell() = 0;
  virtual int Stats() = 0;
  virtual int StatsList() = 0;
  virtual int InventoryList() = 0;
  virtual int Pass() = 0;
  virtual int MovePlayer(int dx, int dy, const char* word) = 0;
  virtual int TurnPlayer(int direction, const char* word) = 0;
  virtual int AdvancePlayer(int direction, const char* word) = 0;
  virtual int ScrollViewMap(int dx, int dy) = 0;
  virtual int CenterViewMap(float x, float y) = 0;
  virtual int ExitViewMap() = 0;
  // kind: 0 current class, 1 choose, 2 given (class 1 to 7).
  virtual int ShowObjectState(int kind, int objectClass) = 0;
  virtual int IllegalCommand() = 0;
};
