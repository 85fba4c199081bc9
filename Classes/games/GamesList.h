#pragma once
// Registers the table scene of every game of the games list (cmake/Games.cmake), then names in the
// log each game kind that none of them serves: such a kind opens the plain table.
void registerGames();
