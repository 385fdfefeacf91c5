title example cmd file.
xint  

#
#     filename  fields   title     object   color
#                                  type
#plot plot.data   1:2   t hour     line    1
#Plot plot.data   1:3   t zone5    linedot   2 
#plot plot.data   1:4   t zone3    line  square 3

plot :diag      1:2   t diagonal     line     fat   4
# local start here 

:diag 
0   0
50  50
100 100
150 150
200 200
end

plot :trangle    1:2   title trangle   line  8

:trangle 
50  50
150 50
100 150
50  50
end

plot :bar   1:2   t barObj   bars lineDot  fat  10

:bar  
20  130
170 120
end
plot :dots  1:2  t dots  dots thin x006400 sizecol 3

:dots 
40  110  10
50   90  45
150  80  60
end

