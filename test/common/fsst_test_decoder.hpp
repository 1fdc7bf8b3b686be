#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/storage/compression/fsst/fsst.hpp"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace vellum {

//! An FSST decoder with three symbols, for tests of FSST vectors: code 0 = "hello", code 1
//! = " " and code 2 = "world!!!"; every other code is unused.
inline shared_ptr<void> TestFsstDecoder() {
	auto decoder = std::make_shared<vellum_fsst_decoder_t>();
	memset(decoder.get(), 0, sizeof(vellum_fsst_decoder_t));
	auto set_symbol = [&](unsigned char code, const std::string &symbol) {
		uint64_t word = 0;
		memcpy(&word, symbol.data(), symbol.size());
		decoder->symbol[code] = word;
		decoder->len[code] = static_cast<unsigned char>(symbol.size());
	};
	set_symbol(0, "hello");
	set_symbol(1, " ");
	set_symbol(2, "world!!!");
	return shared_ptr<void>(decoder);
}

} // namespace vellum
