# Zc of the tables and of the closed form against w/h, with their relative difference below.
# Call with: gnuplot -e "dati='file.csv'; uscita='file.png'" tools/accuratezza.gp
set terminal pngcairo size 900,700 font "Liberation Sans,11"
set output uscita
set datafile separator ","
set multiplot layout 2,1 margins 0.1,0.97,0.08,0.95 spacing 0,0.08

set title "Zc: tables of Morvessa against Hammerstad-Jensen (1980)"
set logscale x
set xrange [0.1:10]
set ylabel "Zc [ohm]"
set grid xtics ytics mxtics
set key top right
plot dati using ($1 == 2.74 ? $2 : 1/0):3 with lines lw 2 lc rgb "#1f5fa8" title "tables, er 2.74", \
     dati using ($1 == 2.74 ? $2 : 1/0):5 with lines lw 1.5 dt 2 lc rgb "#1f5fa8" title "closed form, er 2.74", \
     dati using ($1 == 4.5 ? $2 : 1/0):3 with lines lw 2 lc rgb "#b3471d" title "tables, er 4.5", \
     dati using ($1 == 4.5 ? $2 : 1/0):5 with lines lw 1.5 dt 2 lc rgb "#b3471d" title "closed form, er 4.5"

set title "relative difference of Zc, tables minus closed form"
set xlabel "w/h"
set ylabel "difference [%]"
set yrange [-12:4]
set key bottom left
plot dati using ($1 == 2.74 ? $2 : 1/0):(100 * ($3 - $5) / $5) with lines lw 2 lc rgb "#1f5fa8" title "er 2.74", \
     dati using ($1 == 4.5 ? $2 : 1/0):(100 * ($3 - $5) / $5) with lines lw 2 lc rgb "#b3471d" title "er 4.5", \
     0 with lines lc rgb "#808080" notitle
unset multiplot
