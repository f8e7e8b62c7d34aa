/* The window description of Setup, as written by zorv-describe at build
   time, carried as read-only data of the executable: the run time reads it
   in place. The build passes the folder of setup.desc with -Wa,-I. */
    .section .rdata,"dr"
    .balign 16
    .globl _zorvSetupDescription
_zorvSetupDescription:
    .incbin "setup.desc"
_zorvSetupDescriptionEnd:

    .balign 4
    .globl _zorvSetupDescriptionLength
_zorvSetupDescriptionLength:
    .long _zorvSetupDescriptionEnd - _zorvSetupDescription
