#!/usr/bin/perl
# cross-pictures.pl DIR: the pictures the cross-architecture check replays.
#   DIR/pairs   a landscape and leaves of 256 by 256 whose blue and green
#               channels hold every pair of byte values between them, and a lens
#   DIR/depths  small pictures of every depth and layout the reader knows, at
#               an odd width so that every row carries fill bytes
# Written here rather than by the program, so that the reader is not checked
# against files from its own writer.
use strict;
use warnings;

my $dir = shift or die "usage: cross-pictures.pl DIR\n";

# The rows of a picture in file order, each padded to 4 bytes. $pixel->(x, y)
# gives an index at 1, 4 or 8 bits, a word at 16 or 32, [B, G, R] at 24.
sub rows {
    my ($width, $height, $bits, $pixel) = @_;
    my $stride = int(($width * $bits + 31) / 32) * 4;
    my $out = '';
    for my $y (0 .. $height - 1) {
        my @values = map { $pixel->($_, $y) } 0 .. $width - 1;
        my $row = $bits < 8   ? pack('B*', join '', map { sprintf '%0*b', $bits, $_ } @values)
                : $bits == 8  ? pack('C*', @values)
                : $bits == 16 ? pack('v*', @values)
                : $bits == 24 ? pack('C*', map { @$_ } @values)
                :               pack('V*', @values);
        $out .= $row . ("\0" x ($stride - length $row));
    }
    return $out;
}

# A file with a 40-byte header; $table (colours or masks) follows it.
sub bmp {
    my (%p) = @_;
    my $table = $p{table} // '';
    my $offset = 14 + 40 + length $table;
    return pack('a2 V v v V', 'BM', $offset + length $p{data}, 0, 0, $offset)
         . pack('V l< l< v v V V l< l< V V', 40, $p{width}, $p{height}, 1, $p{bits}, $p{compression} // 0,
                length $p{data}, 2835, 2835, $p{colours} // 0, 0)
         . $table . $p{data};
}

sub palette {
    my ($count) = @_;
    return join '', map { pack 'C4', $_ * 255 / ($count - 1), 255 - $_ * 7 % 256, $_ * 53 % 256, 0 } 0 .. $count - 1;
}

sub put {
    my ($path, $bytes) = @_;
    open my $file, '>:raw', $path or die "cross-pictures.pl: cannot write $path: $!\n";
    print $file $bytes;
    close $file or die "cross-pictures.pl: cannot write $path: $!\n";
}

mkdir "$dir";
mkdir "$dir/pairs";
mkdir "$dir/depths";

put("$dir/pairs/landscape.bmp", bmp(width => 256, height => 256, bits => 24,
    data => rows(256, 256, 24, sub { [$_[0], $_[1], ($_[0] * 7 + $_[1] * 3) % 256] })));
put("$dir/pairs/leafs.bmp", bmp(width => 256, height => 256, bits => 24,
    data => rows(256, 256, 24, sub { [$_[1], $_[0], 255 - ($_[0] ^ $_[1])] })));
put("$dir/pairs/lens.bmp", bmp(width => 40, height => 30, bits => 24,
    data => rows(40, 30, 24, sub { [$_[0] * 6, $_[1] * 8, ($_[0] + $_[1]) * 3] })));

my ($w, $h) = (37, 23);
my %indexed = (1 => sub { ($_[0] * $_[1] + $_[0]) % 2 }, 4 => sub { ($_[0] + 2 * $_[1]) % 16 },
               8 => sub { ($_[0] * 7 + $_[1] * 13) % 256 });
for my $bits (1, 4, 8) {
    put("$dir/depths/pal$bits.bmp", bmp(width => $w, height => $h, bits => $bits, colours => 2**$bits,
        table => palette(2**$bits), data => rows($w, $h, $bits, $indexed{$bits})));
}
put("$dir/depths/pal8topdown.bmp", bmp(width => $w, height => -$h, bits => 8, colours => 256,
    table => palette(256), data => rows($w, $h, 8, $indexed{8})));

# RLE8: runs of up to five pixels, an absolute run on every third row, and
# the top rows left to end-of-bitmap.
my $rle = '';
for my $y (0 .. $h - 4) {
    my $x = 0;
    if ($y % 3 == 0) {
        $rle .= pack('C*', 0, 6, map { ($y * 11 + $_ * 29) % 256 } 0 .. 5);
        $x = 6;
    }
    while ($x < $w) {
        my $run = $w - $x < 5 ? $w - $x : 5;
        $rle .= pack('C2', $run, ($x * 3 + $y * 17) % 256);
        $x += $run;
    }
    $rle .= pack('C2', 0, 0);
}
$rle .= pack('C2', 0, 1);
put("$dir/depths/pal8rle.bmp", bmp(width => $w, height => $h, bits => 8, compression => 1, colours => 256,
    table => palette(256), data => $rle));

put("$dir/depths/rgb16.bmp", bmp(width => $w, height => $h, bits => 16,
    data => rows($w, $h, 16, sub { ($_[0] % 32) << 10 | ($_[1] % 32) << 5 | ($_[0] + $_[1]) % 32 })));
put("$dir/depths/rgb16-565.bmp", bmp(width => $w, height => $h, bits => 16, compression => 3,
    table => pack('V3', 0xF800, 0x07E0, 0x001F),
    data => rows($w, $h, 16, sub { ($_[0] % 32) << 11 | (($_[0] + $_[1]) % 64) << 5 | $_[1] % 32 })));
put("$dir/depths/rgb24.bmp", bmp(width => $w, height => $h, bits => 24,
    data => rows($w, $h, 24, sub { [$_[0] * 7 % 256, $_[1] * 11 % 256, ($_[0] * $_[1]) % 256] })));
put("$dir/depths/rgb32.bmp", bmp(width => $w, height => $h, bits => 32,
    data => rows($w, $h, 32, sub { 0xAB000000 | ($_[0] * 5 % 256) << 16 | ($_[1] * 9 % 256) << 8 | ($_[0] + $_[1]) })));
put("$dir/depths/rgb32bf.bmp", bmp(width => $w, height => $h, bits => 32, compression => 3,
    table => pack('V3', 0x000000FF, 0x0000FF00, 0x00FF0000),
    data => rows($w, $h, 32, sub { ($_[0] * 3 % 256) << 16 | ($_[1] * 13 % 256) << 8 | ($_[0] ^ $_[1]) })));
