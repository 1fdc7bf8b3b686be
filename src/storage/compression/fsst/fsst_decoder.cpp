#include "vellum/storage/compression/fsst/fsst.hpp"

extern "C" {

size_t vellum_fsst_decompress(const vellum_fsst_decoder_t *decoder, size_t len_in, const unsigned char *str_in,
                              size_t size, unsigned char *output) {
	static constexpr unsigned char ESCAPE_CODE = 255;
	size_t position_out = 0;
	size_t position_in = 0;
	while (position_in < len_in) {
		unsigned char code = str_in[position_in++];
		if (code == ESCAPE_CODE) {
			if (position_in >= len_in) {
				// a trailing escape without its byte: nothing more to decode
				break;
			}
			if (position_out < size) {
				output[position_out] = str_in[position_in];
			}
			position_in++;
			position_out++;
			continue;
		}
		auto symbol = decoder->symbol[code];
		auto length = decoder->len[code];
		for (unsigned char i = 0; i < length; i++) {
			if (position_out + i < size) {
				output[position_out + i] = static_cast<unsigned char>(symbol >> (8 * i));
			}
		}
		position_out += length;
	}
	if (decoder->zero_terminated && position_out >= size && size > 0) {
		output[size - 1] = 0;
	}
	return position_out;
}

} // extern "C"
