// The start of tavlin-serve without a C library: the entry point the kernel jumps to, the
// relocation of a static position-independent program, its constructors (init_array), and
// then main. The launcher runs before every start of the service and lives only until its
// exec; a C library's own start-up (the dynamic loader, the probing of the processor) would
// cost more than everything the launcher does.

#include "TavlinServe/launch_plan.h"
#include "TavlinServe/system_calls.h"

#include <cstddef>
#include <cstdint>
#include <elf.h>

extern "C" {

// Defined by the linker; reached relative to the program counter, so usable before
// relocation.
extern const Elf64_Ehdr programHeader __asm__("__ehdr_start") __attribute__((visibility("hidden")));
extern const Elf64_Dyn dynamicSection[] __asm__("_DYNAMIC") __attribute__((visibility("hidden")));
extern void (*__init_array_start[])() __attribute__((visibility("hidden")));
extern void (*__init_array_end[])() __attribute__((visibility("hidden")));

[[noreturn]] void tavlinServeStart(long* stack);

} // extern "C"

// The program's main (main.cpp), named by its symbol: the start calls it as a C library's
// start would.
extern "C" int programMain(int count, char** arguments, char** environment) __asm__("main");

namespace {

using TavlinServe::sys::exitProcess;

#if defined(__x86_64__)
constexpr std::uint32_t relativeRelocation = R_X86_64_RELATIVE;
#elif defined(__aarch64__)
constexpr std::uint32_t relativeRelocation = R_AARCH64_RELATIVE;
#endif

// The kernel loads the program anywhere; its pointers in data are relative to 0 until they
// are moved to where it lies. Every relocation of a static program of ours is a relative one.
// Then the part that only relocation writes (RELRO) is made read-only.
void relocate(std::uintptr_t pageSize) {
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(&programHeader);
    const Elf64_Rela* relocations = nullptr;
    std::size_t size = 0;
    for (const Elf64_Dyn* entry = dynamicSection; entry->d_tag != DT_NULL; ++entry) {
        if (entry->d_tag == DT_RELA) {
            relocations = reinterpret_cast<const Elf64_Rela*>(base + entry->d_un.d_ptr);
        } else if (entry->d_tag == DT_RELASZ) {
            size = entry->d_un.d_val;
        } else if (entry->d_tag == DT_REL || entry->d_tag == DT_RELR) {
            exitProcess(TavlinServe::couldNotStartStatus); // not a form this linker makes
        }
    }
    for (std::size_t i = 0; relocations && i < size / sizeof(Elf64_Rela); ++i) {
        const Elf64_Rela& relocation = relocations[i];
        if (ELF64_R_TYPE(relocation.r_info) != relativeRelocation) {
            exitProcess(TavlinServe::couldNotStartStatus);
        }
        *reinterpret_cast<std::uintptr_t*>(base + relocation.r_offset) =
            base + static_cast<std::uintptr_t>(relocation.r_addend);
    }
    const auto* headers = reinterpret_cast<const Elf64_Phdr*>(base + programHeader.e_phoff);
    for (int i = 0; i < programHeader.e_phnum; ++i) {
        if (headers[i].p_type == PT_GNU_RELRO) {
            const std::uintptr_t start = (base + headers[i].p_vaddr) & ~(pageSize - 1);
            const std::uintptr_t end =
                (base + headers[i].p_vaddr + headers[i].p_memsz) & ~(pageSize - 1);
            if (end > start) {
                TavlinServe::sys::protectReadOnly(reinterpret_cast<void*>(start), end - start);
            }
        }
    }
}

} // namespace

// The stack at entry: argc, the arguments, nullptr, the environment, nullptr, the auxiliary
// vector.
void tavlinServeStart(long* stack) {
    const long count = stack[0];
    char** arguments = reinterpret_cast<char**>(stack + 1);
    char** environment = arguments + count + 1;
    char** end = environment;
    while (*end) {
        ++end;
    }
    std::uintptr_t pageSize = 4096;
    for (auto* aux = reinterpret_cast<Elf64_auxv_t*>(end + 1); aux->a_type != AT_NULL; ++aux) {
        if (aux->a_type == AT_PAGESZ) {
            pageSize = aux->a_un.a_val;
        }
    }
    relocate(pageSize);
    for (void (**init)() = __init_array_start; init != __init_array_end; ++init) {
        (*init)();
    }
    exitProcess(programMain(static_cast<int>(count), arguments, environment));
}

#if defined(__x86_64__)
__asm__(".text\n"
        ".global _start\n"
        ".type _start, @function\n"
        "_start:\n"
        "  xor %ebp, %ebp\n"
        "  mov %rsp, %rdi\n"
        "  and $-16, %rsp\n"
        "  call tavlinServeStart\n"
        "  hlt\n");
#elif defined(__aarch64__)
__asm__(".text\n"
        ".global _start\n"
        ".type _start, %function\n"
        "_start:\n"
        "  mov x29, #0\n"
        "  mov x30, #0\n"
        "  mov x0, sp\n"
        "  bl tavlinServeStart\n"
        "  brk #0\n");
#endif

// The standard library's checked accesses report a fault through these; the launcher's code
// makes none, and a fault ends the process as an abort would.
namespace std {
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) {
    __builtin_trap();
}
} // namespace std
