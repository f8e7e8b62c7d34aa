/* The splash bitmap file, carried as read-only data of bare.exe the way
   Setup.exe carries its window description. The build passes the assets
   folder with -Wa,-I. */
    .section .rdata,"dr"
    .balign 16
    .globl _bareSplash
_bareSplash:
    .incbin "splash.bmp"
