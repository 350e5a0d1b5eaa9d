#!/usr/bin/perl
# stretch.pl WIDTH HEIGHT < PICTURE.ppm > STRETCHED.ppm
# Stretches a binary PPM picture over WIDTH by HEIGHT pixels as the window
# does: each pixel takes the source pixel under its centre, the rule of
# src/platform/graphics/Stretch.h, in whole numbers.
use strict;
use warnings;
use integer;

my ($width, $height) = @ARGV;
die "usage: stretch.pl WIDTH HEIGHT < IN.ppm > OUT.ppm\n" unless $width && $height;
binmode STDIN;
binmode STDOUT;
my $in = do { local $/; <STDIN> };
my ($sourceWidth, $sourceHeight, $pixels) = $in =~ /\AP6\s+(\d+)\s+(\d+)\s+255\s(.*)\z/s
    or die "stretch.pl: not an 8-bit binary PPM\n";

sub nearest { my ($dest, $destLength, $sourceLength) = @_; return (2 * $dest + 1) * $sourceLength / (2 * $destLength); }

my @columns = map { 3 * nearest($_, $width, $sourceWidth) } 0 .. $width - 1;
my %rows;
print "P6\n$width $height\n255\n";
for my $y (0 .. $height - 1) {
    my $source = nearest($y, $height, $sourceHeight);
    $rows{$source} //= do {
        my $row = substr($pixels, 3 * $source * $sourceWidth, 3 * $sourceWidth);
        join '', map { substr($row, $_, 3) } @columns;
    };
    print $rows{$source};
}
