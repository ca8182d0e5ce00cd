# Where the web page's program catches exceptions: only in the functions that do. Every other
# call is then a plain call instead of one through the page's script that could catch, which
# made the program a tenth bigger and slower to start. An exception still passes through the
# rest on its way, without their destructors: the program's end (pc::ProgramEnd, caught in main,
# which tears the machine down after it) and the viewer's running out of memory (caught where it
# reads the lines). A catching function that is renamed must be renamed here; until it is, its
# exception ends the page's program instead.
# The program's end is caught in Run_Until_Restart, or in main where it is inlined.
set(VKC_WEB_CATCHING_FUNCTIONS
    main
    _ZN12_GLOBAL__N_117Run_Until_RestartERKN8frontend3web11PageOptionsE
    _ZN4info8TextList12Expect_LinesEm
    _ZN4info12_GLOBAL__N_110PieceQueue5StartEj
    _ZN4info12_GLOBAL__N_110PieceQueue18Scan_And_Hand_OverEyRNS_10ReadBufferE)
list(JOIN VKC_WEB_CATCHING_FUNCTIONS "," VKC_WEB_CATCHING_LIST)
add_compile_options("SHELL:-s EXCEPTION_CATCHING_ALLOWED=[${VKC_WEB_CATCHING_LIST}]"
                    "SHELL:-s SUPPORT_LONGJMP=0")
add_link_options("SHELL:-s EXCEPTION_CATCHING_ALLOWED=[${VKC_WEB_CATCHING_LIST}]"
                 "SHELL:-s SUPPORT_LONGJMP=0")
