#pragma once

#include "vellum/common/typedefs.hpp"

#include <cstdint>
#include <string>

namespace vellum {

//! What Utf8Proc::Analyze finds in a byte string.
enum class UnicodeKind : uint8_t {
	INVALID = 0,
	//! Every byte is below 0x80.
	ASCII = 1,
	//! Valid, with at least one multi-byte sequence.
	MULTIBYTE = 2
};

//! Why Utf8Proc::Analyze found a byte string invalid.
enum class UnicodeInvalidReason : uint8_t {
	//! A byte that cannot start a sequence, a continuation byte that is not of the form
	//! 10xxxxxx, or a sequence cut off by the end of the input.
	BYTE_SEQUENCE_MISMATCH = 0,
	//! A well-formed sequence that encodes an overlong form, a surrogate (U+D800 to U+DFFF)
	//! or a value above U+10FFFF.
	INVALID_CODE_POINT = 1
};

class GraphemeIterator;

//! The engine's one place for UTF-8 validation, code points, grapheme clusters and display
//! widths, over the utf8proc library's character data. Static functions only, no state.
class Utf8Proc {
public:
	//! Classifies the bytes as ASCII, other valid UTF-8 or invalid. For invalid bytes the
	//! reason and the byte offset of the faulty sequence are written to the outputs that are
	//! given. Reads nothing beyond `length`; NUL bytes are valid ASCII.
	static UnicodeKind Analyze(const char *text, idx_t length, UnicodeInvalidReason *invalid_reason = nullptr,
	                           idx_t *invalid_position = nullptr);
	//! True unless Analyze finds the bytes invalid.
	static bool IsValid(const char *text, idx_t length);

	//! The code point that starts at `text` and its byte length in `length`. Returns -1, and
	//! leaves `length` unwritten, for a byte that cannot start a sequence and for an encoded
	//! surrogate. Requires: the sequence lies within the caller's string (continuation bytes
	//! are not checked).
	static int32_t UTF8ToCodepoint(const char *text, int &length);

	//! The simple (one code point to one code point) case mappings of utf8proc's tables; a
	//! code point without a mapping, or outside 0 to 0x10FFFF, comes back unchanged.
	static int32_t CodepointToUpper(int32_t codepoint);
	static int32_t CodepointToLower(int32_t codepoint);
	//! Writes the UTF-8 encoding of the code point into `out` (room for 4 bytes) and its byte
	//! count into `length`. For a surrogate or a value above 0x10FFFF nothing is written,
	//! `length` becomes -1 and the result is false.
	static bool CodepointToUtf8(int32_t codepoint, int &length, char *out);
	//! The byte count CodepointToUtf8 would write: 1 to 4, or -1 where it writes nothing.
	static int CodepointLength(int32_t codepoint);

	//! The byte offset just past the grapheme cluster that starts at `position`, at most
	//! `length`. A byte that does not decode counts as a cluster of its own.
	static idx_t NextGraphemeCluster(const char *text, idx_t length, idx_t position);
	//! The number of grapheme clusters of the text; 0 for an empty text.
	static idx_t GraphemeCount(const char *text, idx_t length);
	//! The grapheme clusters of the text, in order, as a range of (first byte, byte past the
	//! last) pairs. The text must outlive the range.
	static GraphemeIterator GraphemeClusters(const char *text, idx_t length);

	//! The display width (0, 1 or 2) of the code point that starts at byte `position`.
	static idx_t RenderWidth(const char *text, idx_t length, idx_t position);
	//! The sum of the display widths of the code points of the text.
	static idx_t RenderWidth(const std::string &text);
};

//! The grapheme clusters of a text owned by the caller, walked with a range-based for.
class GraphemeIterator {
public:
	//! One cluster: its first byte and the byte just past its last.
	struct GraphemeCluster {
		idx_t start;
		idx_t end;
	};

	//! Stands on one cluster of the text. An iterator over a null text, or one walked past the
	//! last cluster, is finished; all finished iterators compare equal.
	class GraphemeClusterIterator {
	public:
		GraphemeClusterIterator(const char *text, idx_t length);

		//! The current cluster. std::runtime_error "Grapheme cluster out of bounds!" when
		//! finished.
		GraphemeCluster operator*() const;
		//! Moves to the next cluster; the same error when already finished.
		GraphemeClusterIterator &operator++();
		void Next();
		bool operator!=(const GraphemeClusterIterator &other) const;
		bool IsInvalid() const;
		void SetInvalid();

	private:
		const char *text;
		idx_t length;
		GraphemeCluster cluster;
	};

	GraphemeIterator(const char *text, idx_t length) : text(text), length(length) {}

	GraphemeClusterIterator begin() const { // NOLINT: range-for protocol
		return GraphemeClusterIterator(text, length);
	}
	GraphemeClusterIterator end() const { // NOLINT: range-for protocol
		return GraphemeClusterIterator(nullptr, 0);
	}

private:
	const char *text;
	idx_t length;
};

} // namespace vellum
