"""Builds tiny speech models that the speech library loads like the real ones.

Real voices cannot be downloaded on the test machines, so this writes, under
the folder given with --out, one folder per model with the files the program
installs from the published archives:

  vits-melo-tts-zh_en/  model.onnx, lexicon.txt, tokens.txt
  kokoro-en-v0_19/      model.onnx, voices.bin, tokens.txt, espeak-ng-data/

Each model.onnx is a small graph whose output is a sine wave: its length
follows the number of tokens and the speed, so tests can check that speed and
text reach the model. Needs Debian's python3-onnx (run it with /usr/bin/python3)
and, for the Kokoro model's phonemes, Debian's espeak-ng-data.
"""

import argparse
import math
import pathlib
import shutil
import struct

import onnx
from onnx import TensorProto, helper

OPSET = 13
SINE_HZ = 440.0
AMPLITUDE = 0.5

MELO_NAME = "vits-melo-tts-zh_en"
MELO_SAMPLE_RATE = 44100
# Samples per token at length scale 1; even, so speed 2.0 halves the output.
MELO_SAMPLES_PER_TOKEN = 200

KOKORO_NAME = "kokoro-en-v0_19"
KOKORO_SAMPLE_RATE = 24000
KOKORO_SAMPLES_PER_TOKEN = 100
KOKORO_STYLES = 512
KOKORO_STYLE_DIM = 8

ESPEAK_DATA = pathlib.Path("/usr/lib/x86_64-linux-gnu/espeak-ng-data")
ESPEAK_FILES = ["phontab", "phonindex", "phondata", "intonations", "en_dict", "lang/gmw/en-US"]

# Chinese characters the tests speak, with pinyin-like phones and tone 1..5.
MELO_CHARACTERS = {
    "你": ("n", "i", 3), "好": ("h", "ao", 3), "世": ("sh", "i", 4), "界": ("j", "ie", 4),
    "今": ("j", "in", 1), "天": ("t", "ian", 1), "气": ("q", "i", 4), "很": ("h", "en", 3),
    "我": ("w", "o", 3), "们": ("m", "en", 5), "说": ("sh", "uo", 1), "中": ("zh", "ong", 1),
    "文": ("w", "en", 2), "是": ("sh", "i", 4), "的": ("d", "e", 5), "一": ("y", "i", 1),
    "个": ("g", "e", 4), "测": ("c", "e", 4), "试": ("sh", "i", 4),
}
MELO_WORDS = ["hello", "world", "this", "is", "a", "test", "good", "morning", "speech"]
PUNCTUATION = [",", ".", "!", "?", "-", "'", ";", ":"]


def sine_graph(name, inputs, tokens_input, samples_per_token, scale, sample_rate, output_name):
    """A graph whose one output [1, 1, n] is a sine at SINE_HZ, with n the
    length of axis 1 of `tokens_input` times `samples_per_token`, then scaled by
    `scale`: ("Mul", input) or ("Div", input) with a one-element float input."""
    scale_op, scale_input = scale
    initializers = [
        helper.make_tensor("axis_one", TensorProto.INT64, [1], [1]),
        helper.make_tensor("per_token", TensorProto.FLOAT, [], [samples_per_token]),
        helper.make_tensor("shape_scalar", TensorProto.INT64, [0], []),
        helper.make_tensor("zero_i64", TensorProto.INT64, [], [0]),
        helper.make_tensor("one_i64", TensorProto.INT64, [], [1]),
        helper.make_tensor("phase_step", TensorProto.FLOAT, [], [2 * math.pi * SINE_HZ / sample_rate]),
        helper.make_tensor("amplitude", TensorProto.FLOAT, [], [AMPLITUDE]),
        helper.make_tensor("out_shape", TensorProto.INT64, [3], [1, 1, -1]),
    ]
    nodes = [
        helper.make_node("Shape", [tokens_input], ["tokens_shape"]),
        helper.make_node("Gather", ["tokens_shape", "axis_one"], ["length_i64"], axis=0),
        helper.make_node("Cast", ["length_i64"], ["token_count"], to=TensorProto.FLOAT),
        helper.make_node("Mul", ["token_count", "per_token"], ["unscaled"]),
        helper.make_node(scale_op, ["unscaled", scale_input], ["count"]),
        helper.make_node("Floor", ["count"], ["count_floor"]),
        helper.make_node("Cast", ["count_floor"], ["count_i64"], to=TensorProto.INT64),
        helper.make_node("Reshape", ["count_i64", "shape_scalar"], ["count_scalar"]),
        helper.make_node("Range", ["zero_i64", "count_scalar", "one_i64"], ["index_i64"]),
        helper.make_node("Cast", ["index_i64"], ["index"], to=TensorProto.FLOAT),
        helper.make_node("Mul", ["index", "phase_step"], ["phase"]),
        helper.make_node("Sin", ["phase"], ["wave"]),
        helper.make_node("Mul", ["wave", "amplitude"], ["scaled"]),
        helper.make_node("Reshape", ["scaled", "out_shape"], [output_name]),
    ]
    outputs = [helper.make_tensor_value_info(output_name, TensorProto.FLOAT, [1, 1, "N"])]
    return helper.make_graph(nodes, name, inputs, outputs, initializers)


def save_model(path, graph, metadata):
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", OPSET)],
                              producer_name="quolva-tests")
    model.ir_version = 7
    for key, value in metadata.items():
        entry = model.metadata_props.add()
        entry.key = key
        entry.value = str(value)
    onnx.checker.check_model(model)
    onnx.save(model, str(path))


def melo_graph():
    inputs = [
        helper.make_tensor_value_info("x", TensorProto.INT64, [1, "L"]),
        helper.make_tensor_value_info("x_lengths", TensorProto.INT64, [1]),
        helper.make_tensor_value_info("tones", TensorProto.INT64, [1, "L"]),
        helper.make_tensor_value_info("sid", TensorProto.INT64, [1]),
        helper.make_tensor_value_info("noise_scale", TensorProto.FLOAT, [1]),
        helper.make_tensor_value_info("length_scale", TensorProto.FLOAT, [1]),
        helper.make_tensor_value_info("noise_scale_w", TensorProto.FLOAT, [1]),
    ]
    return sine_graph("tiny-melo", inputs, "x", MELO_SAMPLES_PER_TOKEN, ("Mul", "length_scale"),
                      MELO_SAMPLE_RATE, "y")


def write_melo(folder):
    folder.mkdir(parents=True, exist_ok=True)
    save_model(folder / "model.onnx", melo_graph(), {
        "sample_rate": MELO_SAMPLE_RATE,
        "n_speakers": 1,
        "language": "Chinese + English",
        "comment": "melo",
        "version": 2,
        "jieba": 1,
        "add_blank": 1,
        "speaker_id": 1,
    })
    letters = [chr(c) for c in range(ord("a"), ord("z") + 1)]
    phones = sorted({p for initial, final, _ in MELO_CHARACTERS.values() for p in (initial, final)} | set(letters))
    symbols = ["_"] + phones + PUNCTUATION
    (folder / "tokens.txt").write_text("".join(f"{s} {i}\n" for i, s in enumerate(symbols)), encoding="utf-8")
    lines = [f"{ch} {initial} {final} {tone} {tone}" for ch, (initial, final, tone) in MELO_CHARACTERS.items()]
    for word in dict.fromkeys(MELO_WORDS + letters):
        spelled = list(word)
        lines.append(" ".join([word] + spelled + ["0"] * len(spelled)))
    (folder / "lexicon.txt").write_text("\n".join(lines) + "\n", encoding="utf-8")


def kokoro_graph():
    inputs = [
        helper.make_tensor_value_info("tokens", TensorProto.INT64, [1, "T"]),
        helper.make_tensor_value_info("style", TensorProto.FLOAT, [1, KOKORO_STYLE_DIM]),
        helper.make_tensor_value_info("speed", TensorProto.FLOAT, [1]),
    ]
    return sine_graph("tiny-kokoro", inputs, "tokens", KOKORO_SAMPLES_PER_TOKEN, ("Div", "speed"),
                      KOKORO_SAMPLE_RATE, "audio")


# The phoneme alphabet espeak-ng writes for English, with punctuation and the
# Latin letters; one code point per token.
KOKORO_SYMBOLS = (PUNCTUATION + ['"', "(", ")", "“", "”", "—", "…"]
                  + [chr(c) for c in range(ord("A"), ord("Z") + 1)]
                  + [chr(c) for c in range(ord("a"), ord("z") + 1)]
                  + list("ɑɐɒæβɔɕçðʤəɚɛɜɝɟɡɣɥɦɨɪʝɬɫɮɯɰŋɲɳɴøɵɸθœɹɾɻʁɽʂʃʈʧʉʊʋʌʍχʎʏʐʒʔʕˈˌːʰʲ↓→↗↘ᵻ"))


def write_kokoro(folder):
    folder.mkdir(parents=True, exist_ok=True)
    save_model(folder / "model.onnx", kokoro_graph(), {
        "sample_rate": KOKORO_SAMPLE_RATE,
        "n_speakers": 1,
        "has_espeak": 1,
        "style_dim": f"{KOKORO_STYLES},1,{KOKORO_STYLE_DIM}",
        "version": 1,
        "voice": "en-us",
    })
    floats = KOKORO_STYLES * KOKORO_STYLE_DIM
    (folder / "voices.bin").write_bytes(struct.pack(f"<{floats}f", *([0.1] * floats)))
    # The space is written as a line holding only its id.
    lines = ["1"] + [f"{s} {i}" for i, s in enumerate(KOKORO_SYMBOLS, start=2)]
    (folder / "tokens.txt").write_text("\n".join(lines) + "\n", encoding="utf-8")
    data = folder / "espeak-ng-data"
    for name in ESPEAK_FILES:
        target = data / name
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(ESPEAK_DATA / name, target)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, type=pathlib.Path, help="folder to write the model folders into")
    args = parser.parse_args()
    write_melo(args.out / MELO_NAME)
    write_kokoro(args.out / KOKORO_NAME)


if __name__ == "__main__":
    main()
