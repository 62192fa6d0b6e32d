// The sounds of a machining run, from the sound bank: the air-cutting and cutting loops
// while the tool moves, the tool change played to its end, the chime after an NC error
// and the system alarm. The run's hook table calls these; the run itself only plays
// while [Define] SOUND is on.
#pragma once

// Plays the run sound (RUN_SOUND_* of nc/run_shell_hooks.h); an unknown one does nothing.
void play_run_sound(int sound);

// Stops whatever the run plays, loops included.
void stop_run_sounds();
