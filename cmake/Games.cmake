# The games list: the one place a table is added. Each entry <g> is a folder with
#   Classes/games/<g>/            its library games_<g>, and registerGame_<g>() in one of its files,
#                                 which registers the table scene of each game kind it serves;
#   tests/games/<g>/              its tests (when the folder exists);
#   tools/make-assets/games/<g>.json (and .py)  its frames, sounds and backgrounds, merged into the
#                                 manifest (and the painters of its frames), when the files exist;
#   Resources/texts/<g>.plist     its texts, one dictionary per language as in localization.plist,
#                                 merged into them at launch, when the file exists.
# A game kind that no registration serves opens the plain table and is named in the log at start-up.
set(VANTO_GAMES poker slot tala tienlen binh)
