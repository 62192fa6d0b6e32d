// The tilted load: a workpiece file read twice and turned by model_rotation. The first pass
// turns every stored node and the bottom corners to find the bounds and the lattice over
// them; the second reads the file again and lays the turned surface onto that lattice,
// each node keeping the highest surface found. Only one or two rows are held at a time.
// About Y each stored row stays a row, walked as a closed profile in the X-Z plane; about X
// each stored column likewise in the Y-Z plane; about Z the walls stay upright, so the top's
// cell triangles are turned and laid onto the lattice.
// A tilted model keeps heights only: the attribute and line layers are cleared.
#pragma once

// After open_dmf_file: checks the header and reads the file once for the bounds of the
// turned model (dmf_stream.tilt). When the new lattice is sound and fits the memory limit,
// sets the grid descriptors (origin, counts, pitch, bottom, lowest and top Z, state cut)
// and the block box for it; the caller allocates next. Returns DMF_READ_OK, or
// DMF_READ_BROKEN / DMF_READ_NO_MEMORY (message recorded, nothing changed).
int read_dmf_rotated_bounds();

// After read_dmf_rotated_bounds and alloc_height_grid: reads the file again and fills the
// grid with the turned surface; nodes the model does not cover stay at the lowest Z.
// Returns DMF_READ_OK, or DMF_READ_BROKEN when the grid does not match the plan or a read
// failed.
int read_dmf_rotated_resample();

// Both passes on the open stream with the allocation between them, then the layers are
// cleared and the view fitted. Returns a DMF_READ_* result with its message recorded;
// a failed allocation leaves no grid.
int load_dmf_tilted();

// Turns the model now in the grid (one a loader plug-in built): its heights are written as
// an image in memory and loaded back tilted; the tilt-on-load switch is cleared. Returns
// DMF_READ_OK; DMF_SAVE_WRITE_ERROR or DMF_SAVE_NO_RESOURCES when the image could not be
// written (model untouched, save message recorded); or a failure of load_dmf_tilted.
int tilt_loaded_model();
