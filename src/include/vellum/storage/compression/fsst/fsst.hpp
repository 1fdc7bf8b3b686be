#pragma once

#include <cstddef>
#include <cstdint>

// The FSST string decoder: a table of up to 255 symbols of 1 to 8 bytes. A compressed
// string is a sequence of one-byte codes, each standing for one symbol; the code 255
// escapes the next byte, which is copied literally. Any single string can be decoded
// without its neighbours. The record owns nothing and may be copied freely.

extern "C" {

struct vellum_fsst_decoder_t { // NOLINT: C-style library record
	//! The serialized table's version word.
	uint64_t version;
	//! 1 when the strings were zero-terminated: a full output then ends with a zero byte.
	unsigned char zero_terminated;
	//! The length (1 to 8) of the symbol of each code 0 to 254.
	unsigned char len[255];
	//! The bytes of each code's symbol, first byte in the least significant byte.
	uint64_t symbol[255];
};

//! Decodes len_in compressed bytes into output, writing at most size bytes. Returns the full
//! decoded length, which exceeds size when the output was cut short.
size_t vellum_fsst_decompress(const vellum_fsst_decoder_t *decoder, size_t len_in, const unsigned char *str_in,
                              size_t size, unsigned char *output);

} // extern "C"
