// The call chain by the program's unwind tables on Linux: .eh_frame_hdr,
// found through the program headers that the system hands over, leads to
// the entry of the routine at a code position, and that entry's
// instructions tell where its caller's stack pointer, frame register and
// return address are. Only what the chain needs is followed: the stack
// pointer, the frame register and the return address; a rule this reader
// does not know ends the chain there. Every table byte is read inside the
// loaded segment that holds the tables, every stack word inside the
// thread's stack.
#include "unwind_tables.h"

#include <cstring>
#include <link.h>
#include <sys/auxv.h>

namespace platform {
namespace unwind_tables_linux_local {
namespace {

// The program's tables, bytes read forward; a read past end fails, and
// every later one too.
class Cursor {
 public:
  Cursor(std::uintptr_t at, std::uintptr_t end) : at_(at), end_(end), ok_(at <= end) {}

  bool ok() const { return ok_; }
  std::uintptr_t at() const { return at_; }

  template <typename T>
  T fixed() {
    T value{};
    if (!ok_ || end_ - at_ < sizeof(T)) {
      ok_ = false;
      return value;
    }
    std::memcpy(&value, reinterpret_cast<const void*>(at_), sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  std::uint8_t byte() { return fixed<std::uint8_t>(); }

  std::uint64_t uleb() {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t b = byte();
      if (!ok_) return 0;
      if (shift < 64) value |= std::uint64_t{b & 0x7Fu} << shift;
      if ((b & 0x80) == 0) return value;
    }
  }

  std::int64_t sleb() {
    std::uint64_t value = 0;
    int shift = 0;
    std::uint8_t b;
    do {
      b = byte();
      if (!ok_) return 0;
      if (shift < 64) value |= std::uint64_t{b & 0x7Fu} << shift;
      shift += 7;
    } while ((b & 0x80) != 0);
    if (shift < 64 && (b & 0x40) != 0) value |= ~std::uint64_t{0} << shift;
    return static_cast<std::int64_t>(value);
  }

  void skip(std::uint64_t count) {
    if (!ok_ || count > end_ - at_) {
      ok_ = false;
      return;
    }
    at_ += count;
  }

  // A pointer in the encoding its DW_EH_PE byte names: its form, then
  // what it is relative to (itself, or data_base). The indirect bit is
  // left to the caller.
  std::uintptr_t pointer(std::uint8_t encoding, std::uintptr_t data_base) {
    const std::uintptr_t position = at_;
    std::uintptr_t value = 0;
    switch (encoding & 0x0F) {
      case 0x00: value = fixed<std::uintptr_t>(); break;
      case 0x01: value = static_cast<std::uintptr_t>(uleb()); break;
      case 0x02: value = fixed<std::uint16_t>(); break;
      case 0x03: value = fixed<std::uint32_t>(); break;
      case 0x04: value = static_cast<std::uintptr_t>(fixed<std::uint64_t>()); break;
      case 0x09: value = static_cast<std::uintptr_t>(sleb()); break;
      case 0x0A: value = static_cast<std::uintptr_t>(std::intptr_t{fixed<std::int16_t>()}); break;
      case 0x0B: value = static_cast<std::uintptr_t>(std::intptr_t{fixed<std::int32_t>()}); break;
      case 0x0C: value = static_cast<std::uintptr_t>(fixed<std::int64_t>()); break;
      default: ok_ = false; return 0;
    }
    switch (encoding & 0x70) {
      case 0x00: return value;
      case 0x10: return value + position;
      case 0x30: return value + data_base;
      default: ok_ = false; return 0;
    }
  }

 private:
  std::uintptr_t at_;
  std::uintptr_t end_;
  bool ok_;
};

// Where the tables lie: .eh_frame_hdr, and the loaded segment that holds
// it and .eh_frame, [begin, end).
struct Tables {
  std::uintptr_t header;
  std::uintptr_t begin;
  std::uintptr_t end;

  bool holds(std::uintptr_t address) const { return address >= begin && address < end; }
};

Tables find_tables() {
  const auto* headers = reinterpret_cast<const ElfW(Phdr)*>(::getauxval(AT_PHDR));
  const auto count = static_cast<std::size_t>(::getauxval(AT_PHNUM));
  if (headers == nullptr) return {0, 0, 0};
  // A position-independent program lies where its own headers say how
  // far it was moved; one at fixed addresses has none to say it.
  std::uintptr_t bias = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (headers[i].p_type == PT_PHDR) bias = reinterpret_cast<std::uintptr_t>(headers) - headers[i].p_vaddr;
  }
  std::uintptr_t header = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (headers[i].p_type == PT_GNU_EH_FRAME) header = bias + headers[i].p_vaddr;
  }
  for (std::size_t i = 0; i < count && header != 0; ++i) {
    const std::uintptr_t low = bias + headers[i].p_vaddr;
    if (headers[i].p_type == PT_LOAD && header >= low && header - low < headers[i].p_filesz) {
      return {header, low, low + headers[i].p_filesz};
    }
  }
  return {0, 0, 0};
}

// Looked up when the first report asks.
Tables tables{0, 0, 0};
bool tables_known = false;

const Tables& program_tables() {
  if (!tables_known) {
    tables = find_tables();
    tables_known = true;
  }
  return tables;
}

// What the walk follows, by slot: the stack pointer, the frame register,
// the return address.
enum Slot { kStackPointer, kFrame, kReturnAddress, kSlots };

int slot_of(std::uint64_t dwarf_register) {
  if (dwarf_register == static_cast<std::uint64_t>(unwind_tables::kProcessor.stack_pointer)) return kStackPointer;
  if (dwarf_register == static_cast<std::uint64_t>(unwind_tables::kProcessor.frame)) return kFrame;
  if (dwarf_register == static_cast<std::uint64_t>(unwind_tables::kProcessor.return_address)) return kReturnAddress;
  return -1;
}

// How the caller's value of a slot is found: kept as it is, none, saved
// at the canonical frame address plus offset, that address plus offset
// itself, in another slot, or by a rule not followed here.
enum class Rule : std::uint8_t { same, undefined, saved_at, value_at, in_slot, unknown };
struct SlotRule {
  Rule rule;
  std::int64_t offset;
};

// The rules at one code position: the canonical frame address, a
// register plus offset (cfa_register -1: by an expression, not followed),
// and the slots' rules.
struct Row {
  std::int64_t cfa_register;
  std::int64_t cfa_offset;
  SlotRule slots[kSlots];
};

// A CIE, or an FDE with its CIE's factors and encoding and the first
// code position it covers.
struct Entry {
  std::uintptr_t begin;
  std::uint64_t code_align;
  std::int64_t data_align;
  std::uint8_t pointer_encoding;
  std::uintptr_t instructions;
  std::uintptr_t end;
};

// The common part of an entry: its length, then its id or the distance
// back to its CIE. False for the terminator or a length beyond the tables.
bool entry_header(Cursor& cursor, std::uintptr_t tables_end, std::uintptr_t* end, std::uintptr_t* id_at,
                  std::uint64_t* id) {
  std::uint64_t length = cursor.fixed<std::uint32_t>();
  const bool wide = length == 0xFFFFFFFF;
  if (wide) length = cursor.fixed<std::uint64_t>();
  if (!cursor.ok() || length == 0 || length > tables_end - cursor.at()) return false;
  *end = cursor.at() + static_cast<std::uintptr_t>(length);
  *id_at = cursor.at();
  *id = wide ? cursor.fixed<std::uint64_t>() : cursor.fixed<std::uint32_t>();
  return cursor.ok();
}

bool read_cie(std::uintptr_t at, std::uintptr_t tables_end, Entry* cie) {
  Cursor cursor(at, tables_end);
  std::uintptr_t end;
  std::uintptr_t id_at;
  std::uint64_t id;
  if (!entry_header(cursor, tables_end, &end, &id_at, &id) || id != 0) return false;
  cursor = Cursor(cursor.at(), end);
  const std::uint8_t version = cursor.byte();
  char augmentation[8] = {};
  for (std::size_t i = 0;; ++i) {
    const char c = static_cast<char>(cursor.byte());
    if (!cursor.ok() || i == sizeof augmentation) return false;
    augmentation[i] = c;
    if (c == '\0') break;
  }
  cie->code_align = cursor.uleb();
  cie->data_align = cursor.sleb();
  if (version == 1) {
    cursor.byte();
  } else {
    cursor.uleb();
  }
  cie->begin = 0;
  cie->pointer_encoding = 0;  // absolute, the default
  if (augmentation[0] == 'z') {
    const std::uint64_t length = cursor.uleb();
    const std::uintptr_t data = cursor.at();
    for (const char* c = augmentation + 1; *c != '\0' && cursor.ok(); ++c) {
      if (*c == 'R') {
        cie->pointer_encoding = cursor.byte();
      } else if (*c == 'P') {
        cursor.pointer(cursor.byte() & 0x7F, 0);
      } else if (*c == 'L') {
        cursor.byte();
      } else if (*c != 'S' && *c != 'B' && *c != 'G') {
        return false;
      }
    }
    cursor = Cursor(data, end);
    cursor.skip(length);
  } else if (augmentation[0] != '\0') {
    return false;
  }
  cie->instructions = cursor.at();
  cie->end = end;
  return cursor.ok();
}

// The entry of the routine at pc, from the header's sorted table.
bool find_entry(const Tables& t, std::uintptr_t pc, Entry* cie, Entry* fde) {
  Cursor header(t.header, t.end);
  const std::uint8_t version = header.byte();
  const std::uint8_t frame_encoding = header.byte();
  const std::uint8_t count_encoding = header.byte();
  const std::uint8_t table_encoding = header.byte();
  header.pointer(frame_encoding, t.header);
  const std::uintptr_t count = header.pointer(count_encoding, t.header);
  // The linker writes the table as pairs of 4-byte offsets from the header.
  constexpr std::uint8_t kTableEncoding = 0x3B;
  if (!header.ok() || version != 1 || table_encoding != kTableEncoding || count == 0 ||
      count > (t.end - header.at()) / 8) {
    return false;
  }
  const std::uintptr_t table = header.at();
  const auto start_of = [&](std::uintptr_t i) {
    std::int32_t offset;
    std::memcpy(&offset, reinterpret_cast<const void*>(table + i * 8), 4);
    return t.header + static_cast<std::uintptr_t>(std::intptr_t{offset});
  };
  if (pc < start_of(0)) return false;
  std::uintptr_t low = 0;
  std::uintptr_t high = count;
  while (high - low > 1) {
    const std::uintptr_t middle = low + (high - low) / 2;
    if (start_of(middle) <= pc) {
      low = middle;
    } else {
      high = middle;
    }
  }
  std::int32_t fde_offset;
  std::memcpy(&fde_offset, reinterpret_cast<const void*>(table + low * 8 + 4), 4);
  const std::uintptr_t at = t.header + static_cast<std::uintptr_t>(std::intptr_t{fde_offset});
  if (!t.holds(at)) return false;
  Cursor cursor(at, t.end);
  std::uintptr_t end;
  std::uintptr_t id_at;
  std::uint64_t id;
  if (!entry_header(cursor, t.end, &end, &id_at, &id) || id == 0 || id > id_at) return false;
  const std::uintptr_t cie_at = id_at - static_cast<std::uintptr_t>(id);
  if (!t.holds(cie_at) || !read_cie(cie_at, t.end, cie)) return false;
  cursor = Cursor(cursor.at(), end);
  const std::uintptr_t begin = cursor.pointer(cie->pointer_encoding, 0);
  const std::uintptr_t range = cursor.pointer(cie->pointer_encoding & 0x0F, 0);
  // The compilers write 'z' in every CIE (read_cie takes no other): the
  // FDE's augmentation data is skipped by its length.
  cursor.skip(cursor.uleb());
  if (!cursor.ok() || pc < begin || pc - begin >= range) return false;
  *fde = *cie;
  fde->begin = begin;
  fde->instructions = cursor.at();
  fde->end = end;
  return true;
}

// Runs an entry's instructions from location up to pc: row holds the
// rules at pc. initial is the CIE's row, which a restore goes back to.
bool run(const Entry& entry, std::uintptr_t location, std::uintptr_t pc, const Row& initial, Row* row) {
  constexpr int kStates = 4;
  Row remembered[kStates];
  int states = 0;
  Cursor cursor(entry.instructions, entry.end);
  const auto set = [&](std::uint64_t dwarf_register, Rule rule, std::int64_t offset) {
    const int slot = slot_of(dwarf_register);
    if (slot >= 0) row->slots[slot] = {rule, offset};
  };
  const auto restore = [&](std::uint64_t dwarf_register) {
    const int slot = slot_of(dwarf_register);
    if (slot >= 0) row->slots[slot] = initial.slots[slot];
  };
  const auto advance = [&](std::uint64_t delta) {
    location += static_cast<std::uintptr_t>(delta * entry.code_align);
    return location <= pc;
  };
  while (cursor.at() < entry.end) {
    const std::uint8_t op = cursor.byte();
    const std::int64_t factor = entry.data_align;
    switch (op >> 6) {
      case 1:
        if (!advance(op & 0x3F)) return true;
        continue;
      case 2:
        set(op & 0x3F, Rule::saved_at, static_cast<std::int64_t>(cursor.uleb()) * factor);
        continue;
      case 3:
        restore(op & 0x3F);
        continue;
      default:
        break;
    }
    switch (op) {
      case 0x00: break;  // nop
      case 0x01:         // set_loc
        location = cursor.pointer(entry.pointer_encoding, 0);
        if (location > pc) return true;
        break;
      case 0x02: if (!advance(cursor.byte())) return true; break;
      case 0x03: if (!advance(cursor.fixed<std::uint16_t>())) return true; break;
      case 0x04: if (!advance(cursor.fixed<std::uint32_t>())) return true; break;
      case 0x05: {  // offset_extended
        const std::uint64_t r = cursor.uleb();
        set(r, Rule::saved_at, static_cast<std::int64_t>(cursor.uleb()) * factor);
        break;
      }
      case 0x06: restore(cursor.uleb()); break;
      case 0x07: set(cursor.uleb(), Rule::undefined, 0); break;
      case 0x08: set(cursor.uleb(), Rule::same, 0); break;
      case 0x09: {  // register: in another register, followed only between slots
        const std::uint64_t r = cursor.uleb();
        const int from = slot_of(cursor.uleb());
        set(r, from >= 0 ? Rule::in_slot : Rule::unknown, from);
        break;
      }
      case 0x0A:
        if (states == kStates) return false;
        remembered[states++] = *row;
        break;
      case 0x0B:
        if (states == 0) return false;
        *row = remembered[--states];
        break;
      case 0x0C:
        row->cfa_register = static_cast<std::int64_t>(cursor.uleb());
        row->cfa_offset = static_cast<std::int64_t>(cursor.uleb());
        break;
      case 0x0D: row->cfa_register = static_cast<std::int64_t>(cursor.uleb()); break;
      case 0x0E: row->cfa_offset = static_cast<std::int64_t>(cursor.uleb()); break;
      case 0x0F:  // def_cfa_expression
        row->cfa_register = -1;
        cursor.skip(cursor.uleb());
        break;
      case 0x10:    // expression
      case 0x16: {  // val_expression
        set(cursor.uleb(), Rule::unknown, 0);
        cursor.skip(cursor.uleb());
        break;
      }
      case 0x11: {  // offset_extended_sf
        const std::uint64_t r = cursor.uleb();
        set(r, Rule::saved_at, cursor.sleb() * factor);
        break;
      }
      case 0x12:
        row->cfa_register = static_cast<std::int64_t>(cursor.uleb());
        row->cfa_offset = cursor.sleb() * factor;
        break;
      case 0x13: row->cfa_offset = cursor.sleb() * factor; break;
      case 0x14: {  // val_offset
        const std::uint64_t r = cursor.uleb();
        set(r, Rule::value_at, static_cast<std::int64_t>(cursor.uleb()) * factor);
        break;
      }
      case 0x15: {  // val_offset_sf
        const std::uint64_t r = cursor.uleb();
        set(r, Rule::value_at, cursor.sleb() * factor);
        break;
      }
      case 0x2D:  // aarch64: the return address signed from here on
        row->slots[kReturnAddress] = {Rule::unknown, 0};
        break;
      case 0x2E: cursor.uleb(); break;  // GNU_args_size
      case 0x2F: {                      // GNU_negative_offset_extended
        const std::uint64_t r = cursor.uleb();
        set(r, Rule::saved_at, -static_cast<std::int64_t>(cursor.uleb()) * factor);
        break;
      }
      default: return false;
    }
    if (!cursor.ok()) return false;
  }
  return cursor.ok();
}

// The rules at pc, a return address when after_call (looked up just
// before it: the call may be its routine's last instruction).
bool rules_at(std::uintptr_t pc, bool after_call, Row* row) {
  const Tables& t = program_tables();
  if (t.header == 0) return false;
  const std::uintptr_t lookup = after_call ? pc - 1 : pc;
  Entry cie;
  Entry fde;
  if (!find_entry(t, lookup, &cie, &fde)) return false;
  Row initial{-1, 0, {{Rule::same, 0}, {Rule::same, 0}, {Rule::same, 0}}};
  // The CIE's instructions hold whatever location; only the FDE's advance.
  if (!run(cie, 0, ~std::uintptr_t{0} >> 1, initial, &initial)) return false;
  *row = initial;
  return run(fde, fde.begin, lookup, initial, row);
}

// The rules at a routine's first instruction: the caller's stack pointer
// just above what the call pushed, the return address there or, where the
// call pushed nothing, still in the link register.
Row entry_rules() {
  const int pushed = unwind_tables::kProcessor.call_pushes;
  Row row{unwind_tables::kProcessor.stack_pointer, pushed, {{Rule::same, 0}, {Rule::same, 0}, {Rule::same, 0}}};
  if (pushed != 0) row.slots[kReturnAddress] = {Rule::saved_at, -pushed};
  return row;
}

// The registers the walk follows, by slot.
struct Registers {
  std::uintptr_t slots[kSlots];
};

bool frame_address(const Row& row, const Registers& registers, std::uintptr_t* cfa) {
  const int slot = row.cfa_register < 0 ? -1 : slot_of(static_cast<std::uint64_t>(row.cfa_register));
  if (slot != kStackPointer && slot != kFrame) return false;
  *cfa = registers.slots[slot] + static_cast<std::uintptr_t>(row.cfa_offset);
  return true;
}

// The stack's words may belong to routines that have ended; the address
// sanitizer must not take reading them for a fault.
[[gnu::no_sanitize_address]] bool read_word(std::uintptr_t address, const StackBounds& stack, std::uintptr_t* word) {
  if (address % alignof(std::uintptr_t) != 0 || !stack.holds(address, sizeof(std::uintptr_t))) return false;
  *word = *reinterpret_cast<const std::uintptr_t*>(address);
  return true;
}

// The caller's registers, its stack pointer being cfa; false where the
// return address is none or cannot be found.
bool unwind(const Row& row, std::uintptr_t cfa, const StackBounds& stack, Registers* registers) {
  Registers caller = *registers;
  for (int slot = 0; slot < kSlots; ++slot) {
    const SlotRule& rule = row.slots[slot];
    switch (rule.rule) {
      case Rule::same: break;
      case Rule::undefined:
      case Rule::unknown:
        if (slot == kReturnAddress) return false;
        caller.slots[slot] = 0;
        break;
      case Rule::saved_at:
        if (!read_word(cfa + static_cast<std::uintptr_t>(rule.offset), stack, &caller.slots[slot])) return false;
        break;
      case Rule::value_at: caller.slots[slot] = cfa + static_cast<std::uintptr_t>(rule.offset); break;
      case Rule::in_slot: caller.slots[slot] = registers->slots[rule.offset]; break;
    }
  }
  caller.slots[kStackPointer] = cfa;
  if (caller.slots[kReturnAddress] == 0) return false;
  *registers = caller;
  return true;
}

}  // namespace
}  // namespace unwind_tables_linux_local

namespace unwind_tables {

CodeSite caller_of(std::uintptr_t return_address, std::uintptr_t stack_pointer, std::uintptr_t frame,
                   const StackBounds& stack) {
  using namespace unwind_tables_linux_local;
  Registers registers{{stack_pointer, frame, return_address}};
  Row row;
  std::uintptr_t cfa;
  if (rules_at(return_address, true, &row) && frame_address(row, registers, &cfa) && cfa > stack_pointer &&
      unwind(row, cfa, stack, &registers)) {
    return {registers.slots[kReturnAddress], registers.slots[kFrame], registers.slots[kStackPointer],
            registers.slots[kReturnAddress], true};
  }
  // The one position known: the return into the routine that called
  // continue_from_caller_site, with no chain above it.
  return {return_address, 0, 0, 0, true};
}

int call_chain(const CodeSite& site, std::uintptr_t outermost, const StackBounds& stack, std::uintptr_t* addresses,
               int limit) {
  using namespace unwind_tables_linux_local;
  Registers registers{{site.stack_pointer, site.frame, site.link}};
  Row row;
  std::uintptr_t cfa;
  if (outermost == 0) return 0;
  if (!rules_at(site.address, site.after_call, &row)) {
    // A fault where no routine's table reaches (a call through a null
    // pointer): nothing of a routine has run there, so the rules are those
    // at a routine's first instruction, the return address where the call
    // left it.
    if (site.after_call) return 0;
    row = entry_rules();
  }
  if (!frame_address(row, registers, &cfa)) return 0;
  int count = 0;
  // Each frame lies further out than the last, so the walk ends; only the
  // routine at the site may have its frame address at its stack pointer
  // (its first instruction, on a processor that calls through a link
  // register).
  for (bool first = true; count < limit && (cfa > registers.slots[kStackPointer] ||
                                            (first && cfa == registers.slots[kStackPointer]));
       first = false) {
    if (!unwind(row, cfa, stack, &registers)) break;
    const std::uintptr_t return_address = registers.slots[kReturnAddress];
    addresses[count++] = return_address;
    if (!rules_at(return_address, true, &row) || !frame_address(row, registers, &cfa)) break;
    // The routine just left was the main routine when its caller's frame
    // holds the start-up's frame address.
    if (cfa > outermost) break;
  }
  return count;
}

}  // namespace unwind_tables
}  // namespace platform
