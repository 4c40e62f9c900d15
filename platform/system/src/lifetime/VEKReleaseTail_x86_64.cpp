// VEKBaseUnknown::Release on x86-64: hands the platform's reference on itself,
// when a close that Release ran ended its last use, to dlclose as a jump that
// returns straight to Release's caller, so that the platform library itself
// can leave at a Release: once it is unmapped, none of its code runs on the
// way back. Only the platform's own unloading needs this; no plugin is ever
// closed under a frame of its own (VEKModuleLifetime.h).
#include <VEKSystem/VEKBaseUnknown.h>

asm(R"(
  .text
  .globl _ZN14VEKBaseUnknown7ReleaseEv
  .type _ZN14VEKBaseUnknown7ReleaseEv, @function
  .p2align 4
_ZN14VEKBaseUnknown7ReleaseEv:
  .cfi_startproc
  subq $24, %rsp
  .cfi_def_cfa_offset 32
  movq $0, 8(%rsp)
  leaq 8(%rsp), %rsi
  movq 24(%rsp), %rdx
  call _ZN14VEKBaseUnknown13ReleaseObjectEPS_PPvPKv@PLT
  movq 8(%rsp), %rdi
  addq $24, %rsp
  .cfi_def_cfa_offset 8
  testq %rdi, %rdi
  jnz 1f
  ret
1:
  xorl %eax, %eax
  jmp dlclose@PLT
  .cfi_endproc
  .size _ZN14VEKBaseUnknown7ReleaseEv, .-_ZN14VEKBaseUnknown7ReleaseEv
)");
