#pragma once
// Every process-wide object of the engine, the platform stand-ins and the local server, put back
// as at start-up, so that no test sees what an earlier one left. Fixtures call it when a test
// ends; the next getInstance() of each builds a fresh one.
namespace testsupport {

// The local server: the client seam's hooks, the front door, the core with its game servers and
// rooms, the referee factory and the configuration.
void resetServer();

// The phone's stand-ins: the social plug-in, the Java-method registry, the device id given for
// tests and the native entry points' hooks.
void resetPlatform();

// The engine: the director (scenes, scheduler, actions, listeners, pollers, view, renderer),
// the layout, font, frame, texture and configuration caches, the audio engine, the settings
// store, the file search paths and hooks, the download transport, the log capture and the
// autorelease pool.
void resetEngine();

// All three, the server first (it writes through the engine's settings store).
void resetAll();

// The hold'em bots' odds table as the program holds it before its first start: every start
// (the launch and the server's) halves it in place, so a test that launches the game or the
// server again in the same process puts it back first to play as a fresh program would. Not
// part of resetAll: the rule tests fill the table once for the whole binary.
void restoreStoredPokerOdds();

}  // namespace testsupport
