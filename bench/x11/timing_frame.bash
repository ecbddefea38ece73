# The frame the timing runs watch: "Frame 200" in black Arial on a red box in the middle of the
# screen, every 300 ms, the flashing's warning confirmed so that /start flashes at once. Needs
# reg (name, kind, data) of the script that sources it.
timing_frame() {
    reg Text REG_SZ "Frame 200"
    reg FontName REG_SZ Arial
    reg FontSize REG_DWORD 39
    reg FontColor REG_DWORD 0
    reg GTextAlign REG_DWORD 1
    reg VTextAlign REG_DWORD 1
    reg IsTextBackGround REG_DWORD 1
    reg TextBackColor REG_DWORD 255
    reg Interval REG_DWORD 300
    reg FlashWarningSeen REG_DWORD 1
}
