// The stacking-order file of the per-cell object index: the order of every cell that holds more than one
// object, kept in the current game because the stacks are rebuilt from the object lists at each map load.
#pragma once

struct CGameMapState;

// Writes the blocks of the four object lists (creatures, vehicles, locations, items) to path as one replacing
// save (SaveFileReplacing). When no cell is recorded no file is left: an old one is deleted. 1 ok; 0 on any
// failure, with the old file kept.
int SaveQMapStackFile(const CGameMapState& game, const char* path);
// The same as "qmstack<map>.dat" of the current map in folder.
int SaveQMapStackOrderToFolder(const CGameMapState& game, const char* folder);
// The same in the current-game folder of the data set.
int SaveQMapStackOrder(const CGameMapState& game);

// Reorders the stacks of the index from the file at path, after the objects were pushed. A block moves the
// entries of its cell that it names into its order, above the cell's others, and gives them its attributes;
// a block that names an entry the cell lacks, or more entries than it holds, or a cell off the map, is
// skipped with a warning and leaves its cell as it was. A reordered cell's overlay tile becomes its new top
// object's. 1 ok or no file; 0 for a broken file (the index is then untouched) or a top object that could
// not be shown.
int LoadQMapStackFile(const CGameMapState& game, const char* path);
// The same from "qmstack<map>.dat" of the current map in folder.
int LoadQMapStackOrderFromFolder(const CGameMapState& game, const char* folder);
// The same from the current-game folder of the data set.
int LoadQMapStackOrder(const CGameMapState& game);
