# The ranks of the folders of src/: a folder may include (and its library link) its own and
# lower ranks only. Read by tools/check_layers.cmake and by the build.
set(rank_core 0)
set(rank_config 1)
set(rank_optimiser 1)
set(rank_output 2)
set(rank_files 2)
set(rank_dxf 2)
set(rank_labels 2)
set(rank_session 3)
set(rank_paint 4)
set(rank_ui 5)
set(rank_cli 5)
set(rank_app 5)
set(layers core config optimiser output files dxf labels session paint ui cli app)
# Folders of the same rank that still may not use each other: the command-line program has no
# windows.
set(apart_cli ui)
